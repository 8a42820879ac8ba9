#include "sources/posix/drive_roots.h"

#include <QDir>

namespace fendral {

namespace {

QChar letterOf(const QString& text) {
  if (text.isEmpty() || (text.size() > 1 && text[1] != QLatin1Char(':'))) return QChar();
  const QChar c = text[0].toUpper();
  return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c : QChar();
}

}  // namespace

QString driveRootFolder(const QString& drive) {
  const QChar letter = letterOf(drive);
  if (letter.isNull()) return QString();
  const QByteArray name = QByteArrayLiteral("FENDRAL_DRIVE_") + static_cast<char>(letter.unicode());
  const QString folder = qEnvironmentVariable(name.constData());
  return folder.isEmpty() ? QDir::homePath() : folder;
}

QString driveFilePath(const QString& windowsPath) {
  if (windowsPath.size() < 3 || letterOf(windowsPath).isNull() || windowsPath[2] != QLatin1Char('\\'))
    return windowsPath;
  QString rest = windowsPath.mid(3);
  rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir(driveRootFolder(windowsPath)).filePath(rest);
}

}  // namespace fendral
