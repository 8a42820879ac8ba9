#include "support/temp_drive_c.h"

#include <QFile>

namespace fendral::test {

TempDriveC::TempDriveC()
    : wasSet_(qEnvironmentVariableIsSet("FENDRAL_DRIVE_C")), saved_(qgetenv("FENDRAL_DRIVE_C")) {
  pointAt(dir_.path());
}

TempDriveC::~TempDriveC() {
  if (wasSet_)
    qputenv("FENDRAL_DRIVE_C", saved_);
  else
    qunsetenv("FENDRAL_DRIVE_C");
}

void TempDriveC::pointAt(const QString& folder) {
  folder_ = folder;
  qputenv("FENDRAL_DRIVE_C", folder.toUtf8());
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace fendral::test
