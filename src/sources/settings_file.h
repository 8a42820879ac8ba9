#pragma once
// The optional settings file, $XDG_CONFIG_HOME/fendral/fendral.ini (else
// ~/.config/fendral/fendral.ini): an INI file in UTF-8 whose sections replace
// built-in values. It is only read; a missing file or key keeps the built-in value.
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

namespace fendral {

// No real setting comes near these bounds; a settings file beyond the first is
// not read, a value beyond the second keeps the built-in value. A hostile value
// must not reach the texts that scans and reports build from the settings.
inline constexpr std::size_t kSettingsFileBytesMax = 1 << 20;
inline constexpr qsizetype kSettingsTextMax = 512;  // UTF-16 units

QString settingsFilePath();
// A text of the file as a warning shows it: quoted, a NUL or another control
// character escaped ("\u0000") so that it cannot cut or garble the line.
QString quotedForWarning(const QString& text);

// Says on stderr each section of the settings file at path that holds keys and
// is not among known (its keys are ignored), naming the known section that
// differs from it only in letter case, and keys that stand before the first
// section. A file that is not read says nothing here: its readers say why.
void warnUnknownSections(const QStringList& known, const QString& path = settingsFilePath());

class SettingsSection {
 public:
  // Reads the section from the file, saying on stderr why a file that is there
  // is not read (not a regular file, too large, unreadable): every value is then
  // the built-in one. Lines that are no entry and keys given more than once in
  // the section are said there too.
  explicit SettingsSection(const QString& section, const QString& path = settingsFilePath());

  // The key's text; nothing (text: fallback) when the file or the key is
  // missing, when the text is longer than kSettingsTextMax or when `valid`
  // refuses it. A refused text is reported on stderr.
  std::optional<QString> value(const QString& key, const std::function<bool(const QString&)>& valid = {}) const;
  QString text(const QString& key, const QString& fallback,
               const std::function<bool(const QString&)>& valid = {}) const {
    return value(key, valid).value_or(fallback);
  }
  bool contains(const QString& key) const { return values_.contains(key); }
  QStringList keys() const { return values_.keys(); }
  const QString& path() const { return path_; }

  // Says on stderr each key of the section that is not among known (it is
  // ignored), naming the known key that differs from it only in letter case.
  void warnUnknownKeys(const QStringList& known) const;

 private:
  void warn(const QString& what) const;

  QString section_;
  QString path_;
  QMap<QString, QString> values_;
};

}  // namespace fendral
