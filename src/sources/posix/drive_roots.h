#pragma once
// The folders that stand for the roots of drive letters the program writes to
// ("C:\" for the reports, "d:\" for the list save files).
#include <QString>
#include <QStringView>

namespace fendral {

// "C:", "C:\", "c" -> 'C'; 0 for a text that names no drive letter.
char driveLetterOf(QStringView text);

// $FENDRAL_DRIVE_<letter> when set and not empty, else the home folder.
// Takes "C:\", "d:\", "C:" or a letter alone; empty for a text that names no letter.
QString driveRootFolder(const QString& drive);
// The root folder of the drive a file path names ("d:\11.txt" -> that of D);
// empty for a path that begins with no drive letter.
QString driveRootFolderOf(const QString& windowsPath);
// A file path on a drive letter ("C:\Morvath1.txt") as the path in that
// drive's root folder; any other text is returned as it is.
QString driveFilePath(const QString& windowsPath);

}  // namespace fendral
