/*
 * Points XDG_CONFIG_HOME at a fresh temporary folder while the object lives, and on destruction
 * restores the earlier value or unsets the variable if it had none; writeSettings puts a settings
 * file under that folder.
 */
#include "support/temp_config_home.h"

#include <QDir>
#include <QFile>

namespace fendral {

// wasSet_ and saved_ are read in the initializer list, before the body replaces the variable.
TempConfigHome::TempConfigHome()
    : wasSet_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), saved_(qgetenv("XDG_CONFIG_HOME")) {
  qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
}

TempConfigHome::~TempConfigHome() {
  if (wasSet_)
    qputenv("XDG_CONFIG_HOME", saved_);
  else
    qunsetenv("XDG_CONFIG_HOME");
}

bool TempConfigHome::writeSettings(const QByteArray& text) const {
  if (!QDir(dir_.path()).mkpath(QStringLiteral("fendral"))) return false;
  QFile file(dir_.path() + QStringLiteral("/fendral/fendral.ini"));
  // Truncate replaces any earlier file, and a short write counts as failure.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

}  // namespace fendral
