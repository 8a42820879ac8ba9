#pragma once
// A private XDG_CONFIG_HOME for one test, put back as it was afterwards, where
// the test can write a settings file.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace fendral {

class TempConfigHome {
 public:
  TempConfigHome();
  ~TempConfigHome();
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

  QString path() const { return dir_.path(); }
  // Writes fendral/fendral.ini below it; false when it cannot.
  bool writeSettings(const QByteArray& text) const;

 private:
  QTemporaryDir dir_;
  bool wasSet_;
  QByteArray saved_;
};

}  // namespace fendral
