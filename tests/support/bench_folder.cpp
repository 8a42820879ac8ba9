/*
 * Chooses the benchmark folder and, through environment variables, points drive C and the settings
 * home at subfolders of it before any code reads them.
 */
#include "support/bench_folder.h"

#include <QDir>

namespace fendral::test {

QString benchFolder(int argc, char** argv) {
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
  const QString driveC = QDir(folder).filePath(QStringLiteral("c"));
  QDir().mkpath(driveC);
  qputenv("FENDRAL_DRIVE_C", driveC.toUtf8());
  qputenv("XDG_CONFIG_HOME", QDir(folder).filePath(QStringLiteral("config")).toUtf8());
  return folder;
}

}  // namespace fendral::test
