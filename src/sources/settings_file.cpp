#include "sources/settings_file.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QtDebug>

namespace fendral {

QString settingsFilePath() {
  // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/fendral/fendral.ini");
}

SettingsSection::SettingsSection(const QString& section, const QString& path)
    : section_(section), path_(path), file_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {
  // A missing file is no error; one that is there but cannot be read is said.
  if (file_->status() != QSettings::NoError)
    qWarning().noquote() << "fendral: settings file" << path_ << "cannot be read; built-in values are used";
}

SettingsSection::~SettingsSection() = default;

QString SettingsSection::text(const QString& key, const QString& fallback,
                              const std::function<bool(const QString&)>& valid) const {
  const QVariant value = file_->value(section_ + QLatin1Char('/') + key);
  if (!value.isValid()) return fallback;
  // An unquoted INI value with commas comes back as a list; keep it one text.
  const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                                 : value.toString();
  if (valid && !valid(text)) {
    qWarning().noquote() << "fendral: settings file" << path_ << "[" + section_ + "]" << key << "=" << text
                         << "is not valid; the built-in value is used";
    return fallback;
  }
  return text;
}

}  // namespace fendral
