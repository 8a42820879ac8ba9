#pragma once
// The entries of a settings file from its bytes: the INI dialect QSettings
// writes, as far as settings by hand use it. UTF-8 (a leading byte order mark is
// skipped); lines end in LF, CR LF or CR; "[name]" opens a section; "key=value"
// with key and value trimmed; ";" outside double quotes begins a comment, and so
// does a line that begins with it. In a value, double quotes keep commas, ";"
// and blanks (and line ends, until the closing quote); unquoted commas part the
// value, and the parts are joined again with ", "; backslash escapes as in C
// ("\t", "\"", "\\", "\x4E00", octal "\101"; others drop the backslash and the
// character), and a backslash at the line end goes on with the next line.
// A later key replaces an earlier one of the same section (repeatedKeys tells
// where); sections and keys are case-sensitive. A value beginning with "@" is
// plain text: no type is read from the file.
#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace fendral {

struct SettingsEntries {
  QMap<QString, QMap<QString, QString>> sections;  // section name -> key -> value
  // Lines that are no section, key=value or comment (a key without "=", a
  // section without "]"), by the section they stand in.
  struct BadLines {
    int first = 0;  // line number, from 1
    int count = 0;
  };
  QMap<QString, BadLines> badLines;
  // Keys given more than once in a section (a section opened twice counts as
  // one), by section and key: the value of the last line is the one kept.
  struct RepeatedKey {
    int count = 0;
    int firstLine = 0, lastLine = 0;
  };
  QMap<QString, QMap<QString, RepeatedKey>> repeatedKeys;
};

SettingsEntries parseSettingsText(QByteArrayView bytes);

}  // namespace fendral
