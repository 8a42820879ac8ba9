/*
 * Points FENDRAL_DRIVE_<letter> at a temporary folder while the object lives, then restores its
 * earlier value or absence; pointAt may move it meanwhile.
 */
#include "support/temp_drive_c.h"

#include <QFile>

namespace fendral::test {

// variable_ is declared before wasSet_ and saved_, so it is built before they read it.
TempDrive::TempDrive(char letter)
    : variable_(QByteArrayLiteral("FENDRAL_DRIVE_") + letter),
      wasSet_(qEnvironmentVariableIsSet(variable_.constData())),
      saved_(qgetenv(variable_.constData())) {
  pointAt(dir_.path());
}

TempDrive::~TempDrive() {
  if (wasSet_)
    qputenv(variable_.constData(), saved_);
  else
    qunsetenv(variable_.constData());
}

void TempDrive::pointAt(const QString& folder) {
  folder_ = folder;
  qputenv(variable_.constData(), folder.toUtf8());
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be read gives marker bytes, so it can never match empty expected contents.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace fendral::test
