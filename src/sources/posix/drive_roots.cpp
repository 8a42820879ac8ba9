#include "sources/posix/drive_roots.h"

#include <QDir>

namespace fendral {

char driveLetterOf(QStringView text) {
  if (text.isEmpty() || text.size() > 3) return 0;
  const QChar c = text[0].toUpper();
  if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return 0;
  if (text.size() >= 2 && text[1] != QLatin1Char(':')) return 0;
  if (text.size() == 3 && text[2] != QLatin1Char('\\')) return 0;
  return static_cast<char>(c.unicode());
}

QString driveRootFolder(const QString& drive) {
  const char letter = driveLetterOf(drive);
  if (!letter) return QString();
  const QByteArray name = QByteArrayLiteral("FENDRAL_DRIVE_") + letter;
  const QString folder = qEnvironmentVariable(name.constData());
  return folder.isEmpty() ? QDir::homePath() : folder;
}

QString driveRootFolderOf(const QString& windowsPath) {
  if (windowsPath.size() < 3 || !driveLetterOf(QStringView(windowsPath).first(3))) return QString();
  return driveRootFolder(windowsPath.left(1));
}

QString driveFilePath(const QString& windowsPath) {
  const QString root = driveRootFolderOf(windowsPath);
  if (root.isEmpty()) return windowsPath;
  QString rest = windowsPath.mid(3);
  rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir(root).filePath(rest);
}

}  // namespace fendral
