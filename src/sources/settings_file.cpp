/*
 * Finds the settings file, reads it into per-section key maps and reports problems on stderr. Each
 * SettingsSection reads and parses the file itself with readRegularFile and parseSettingsText,
 * keeps only its own section's values, and reports that section's bad lines and repeated keys.
 * warnUnknownSections reads the file again to name sections and keys that no known section takes.
 * value() is the one gate for a key's text: it applies the length bound and then the caller's
 * check before the text is returned.
 */
#include "sources/settings_file.h"

#include <QDebug>
#include <QDir>

#include "sources/posix/device_file.h"
#include "sources/settings_text.h"

namespace fendral {

QString settingsFilePath() {
  // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // An unset, empty or relative XDG_CONFIG_HOME falls back to the home directory, so a home of
  // /home/u gives /home/u/.config/fendral/fendral.ini.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/fendral/fendral.ini");
}

QString quotedForWarning(const QString& text) {
  QString shown;
  // QDebug writes into shown when the temporary is destroyed at the end of this statement, so
  // shown is filled before it is returned; quote() adds the quotes and escapes, and nospace() adds
  // no separating space.
  QDebug(&shown).nospace().quote() << text;
  return shown;
}

namespace {

// The known name that differs from name only in letter case, if any.
std::optional<QString> knownInOtherCase(const QString& name, const QStringList& known) {
  // The first case-insensitive match, in the order of known, is returned; callers ask only after
  // an exact match has failed.
  for (const QString& k : known)
    if (k.compare(name, Qt::CaseInsensitive) == 0) return k;
  return std::nullopt;
}

}  // namespace

void warnUnknownSections(const QStringList& known, const QString& path) {
  QString error;
  const std::optional<QByteArray> bytes = posix::readRegularFile(path, kSettingsFileBytesMax, error);
  if (!bytes) return;
  const SettingsEntries entries = parseSettingsText(*bytes);
  const QString knownText =
      QStringLiteral(" (known sections: [") + known.join(QStringLiteral("], [")) + QStringLiteral("])");
  // The empty name collects keys that stand before any section header, so it is reported as such
  // rather than as an unknown section.
  for (const QString& name : entries.sections.keys()) {
    if (known.contains(name)) continue;
    QString what;
    if (name.isEmpty()) {
      what = QStringLiteral("has keys before the first section; they are ignored") + knownText;
    } else {
      what = QStringLiteral("%1 is no known section; its keys are ignored")
                 .arg(quotedForWarning(QLatin1Char('[') + name + QLatin1Char(']')));
      const std::optional<QString> meant = knownInOtherCase(name, known);
      // When a section differs from a known one only in letter case, the full list of known
      // sections is left out of the warning.
      what += meant ? QStringLiteral(" (the known section [%1] differs only in letter case)").arg(*meant) : knownText;
    }
    qWarning().noquote() << "fendral: settings file" << path << what;
  }
}

SettingsSection::SettingsSection(const QString& section, const QString& path) : section_(section), path_(path) {
  // A missing file is no error; one that is there but is not read is said.
  QString error;
  const std::optional<QByteArray> bytes = posix::readRegularFile(path_, kSettingsFileBytesMax, error);
  if (!bytes) {
    if (!error.isEmpty())
      qWarning().noquote() << QStringLiteral("fendral: settings file %1; built-in values are used").arg(error);
    return;
  }
  SettingsEntries entries = parseSettingsText(*bytes);
  // take() moves the section's map out of the parsed entries; a missing section leaves values_
  // empty, so every key falls back to its built-in value.
  values_ = entries.sections.take(section_);
  if (const auto bad = entries.badLines.constFind(section_); bad != entries.badLines.cend())
    warn(QStringLiteral("has %1 line(s) that are no key=value, the first line %2; ignored")
             .arg(bad->count).arg(bad->first));
  // value() gives an empty map when the section has no repeated key, so the loop then warns about
  // nothing.
  const QMap<QString, SettingsEntries::RepeatedKey> repeated = entries.repeatedKeys.value(section_);
  for (auto k = repeated.cbegin(); k != repeated.cend(); ++k)
    warn(QStringLiteral("%1 is given %2 times (first on line %3); the last, on line %4, is used and the others are "
                        "ignored")
             .arg(quotedForWarning(k.key()))
             .arg(k->count)
             .arg(k->firstLine)
             .arg(k->lastLine));
}

std::optional<QString> SettingsSection::value(const QString& key,
                                              const std::function<bool(const QString&)>& valid) const {
  const auto found = values_.constFind(key);
  if (found == values_.cend()) return std::nullopt;
  const QString& text = *found;
  // The length is checked before valid runs, so a validator never sees a text longer than
  // kSettingsTextMax, and the over-long text is not shown in the warning.
  if (text.size() > kSettingsTextMax) {
    warn(QStringLiteral("%1 has %2 characters, more than %3; the built-in value is used")
             .arg(key).arg(text.size()).arg(kSettingsTextMax));
    return std::nullopt;
  }
  // An empty std::function means that any text within the length bound is accepted.
  if (valid && !valid(text)) {
    warn(QStringLiteral("%1 = %2 is not valid; the built-in value is used").arg(key, quotedForWarning(text)));
    return std::nullopt;
  }
  return text;
}

void SettingsSection::warnUnknownKeys(const QStringList& known) const {
  for (auto k = values_.cbegin(); k != values_.cend(); ++k) {
    if (known.contains(k.key())) continue;
    QString what = QStringLiteral("%1 is no known key; it is ignored").arg(quotedForWarning(k.key()));
    if (const std::optional<QString> meant = knownInOtherCase(k.key(), known))
      what += QStringLiteral(" (the known key %1 differs only in letter case)").arg(quotedForWarning(*meant));
    warn(what);
  }
}

void SettingsSection::warn(const QString& what) const {
  qWarning().noquote() << "fendral: settings file" << path_ << "[" + section_ + "]" << what;
}

}  // namespace fendral
