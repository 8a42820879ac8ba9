#pragma once
// Points FENDRAL_DRIVE_<letter>, the folder of a drive's root where the program
// writes its files (C for the reports, D for the list save files), at a folder
// of the test's own, and puts the variable back as it was afterwards.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace fendral::test {

class TempDrive {
 public:
  // An empty temporary folder for the drive letter.
  explicit TempDrive(char letter);
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The folder the drive stands for now.
  QString path() const { return folder_; }
  // Makes the drive stand for another folder (one that may not exist).
  void pointAt(const QString& folder);

 private:
  QByteArray variable_;
  QTemporaryDir dir_;
  QString folder_;
  bool wasSet_;
  QByteArray saved_;
};

class TempDriveC : public TempDrive {
 public:
  TempDriveC() : TempDrive('C') {}
};

class TempDriveD : public TempDrive {
 public:
  TempDriveD() : TempDrive('D') {}
};

// The bytes of a file, "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);

}  // namespace fendral::test
