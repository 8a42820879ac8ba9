#pragma once
// The optional settings file, $XDG_CONFIG_HOME/fendral/fendral.ini (else
// ~/.config/fendral/fendral.ini): an INI file in UTF-8 whose sections replace
// built-in values. It is only read; a missing file or key keeps the built-in value.
#include <QString>

#include <functional>
#include <memory>

class QSettings;

namespace fendral {

QString settingsFilePath();

class SettingsSection {
 public:
  explicit SettingsSection(const QString& section, const QString& path = settingsFilePath());
  ~SettingsSection();
  SettingsSection(const SettingsSection&) = delete;
  SettingsSection& operator=(const SettingsSection&) = delete;

  // The key's text, or fallback when the file or the key is missing or when
  // `valid` refuses the text; a refused text is reported on stderr.
  QString text(const QString& key, const QString& fallback,
               const std::function<bool(const QString&)>& valid = {}) const;

 private:
  QString section_;
  QString path_;
  std::unique_ptr<QSettings> file_;
};

}  // namespace fendral
