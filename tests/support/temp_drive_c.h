#pragma once
// Points FENDRAL_DRIVE_C, the folder of drive C's root where reports go, at a
// folder of the test's own, and puts the variable back as it was afterwards.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace fendral::test {

class TempDriveC {
 public:
  // An empty temporary folder.
  TempDriveC();
  ~TempDriveC();
  TempDriveC(const TempDriveC&) = delete;
  TempDriveC& operator=(const TempDriveC&) = delete;

  // The folder drive C stands for now.
  QString path() const { return folder_; }
  // Makes drive C stand for another folder (one that may not exist).
  void pointAt(const QString& folder);

 private:
  QTemporaryDir dir_;
  QString folder_;
  bool wasSet_;
  QByteArray saved_;
};

// The bytes of a file, "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);

}  // namespace fendral::test
