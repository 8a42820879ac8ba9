/*
 * Builds the window's maker texts: built-in defaults, each of which the window section of the
 * settings file can replace. A replacement must pass a check on its length, its digits or its
 * non-emptiness. readWindowTexts records every key it asks for, so the section's other keys can be
 * warned about. windowTexts reads the file once and keeps the result for the program's life.
 */
#include "window/window_texts.h"

#include <QStringList>

#include <functional>

#include "sources/settings_file.h"
#include "window/caption_tag.h"

namespace fendral {

namespace {

bool hasLength(const QString& text, int length) { return text.size() == length; }

// True only for exactly `length` ASCII digits; digits of other scripts fail, since each unit is
// compared with '0' to '9'.
bool isDigits(const QString& text, int length) {
  if (text.size() != length) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The waiting notice's request names the same addressee and contacts as the
// report's start text, unless the settings replace it whole.
QString waitingRequestFor(const QString& addressee, const QString& contactLine) {
  return QStringLiteral("，请将这两个文件发送给") + addressee + QStringLiteral("分析。") + contactLine;
}

}  // namespace

WindowTexts defaultWindowTexts() {
  const QString addressee = QStringLiteral("技术支持");
  const QString contactLine = QStringLiteral("邮箱：support@example.com  电话：555-0100");
  return {
      QStringLiteral("墨瓦特"),
      QStringLiteral("墨瓦特数据库恢复服务中心"),
      QStringLiteral(" 技术支持 support@example.com"),
      builtInCaptionTag(),
      waitingRequestFor(addressee, contactLine),
      addressee,
      contactLine,
  };
}

WindowTexts readWindowTexts() {
  const WindowTexts builtIn = defaultWindowTexts();
  const SettingsSection file(kWindowSettingsSection);
  QStringList known;
  // Each lookup adds its key to `known` before reading, so the warning at the end names exactly
  // the keys that no lookup asked for. The key, fallback and check go to the settings section
  // unchanged.
  const auto text = [&](const QString& key, const QString& fallback, const std::function<bool(const QString&)>& valid) {
    known << key;
    return file.text(key, fallback, valid);
  };
  WindowTexts texts;
  texts.makerWord =
      text(QStringLiteral("MakerWord"), builtIn.makerWord, [](const QString& t) { return hasLength(t, 3); });
  // The scans read CaptionTag back from caption position 20, so the name must keep its 12 characters.
  texts.centreName =
      text(QStringLiteral("CentreName"), builtIn.centreName, [](const QString& t) { return hasLength(t, 12); });
  texts.contactSuffix = text(QStringLiteral("ContactSuffix"), builtIn.contactSuffix,
                             [](const QString& t) { return !t.isEmpty(); });
  // The INI format drops the leading blank of an unquoted value.
  if (!texts.contactSuffix.startsWith(QLatin1Char(' '))) texts.contactSuffix.prepend(QLatin1Char(' '));
  // Exactly eleven ASCII digits; a ten-digit value, for example, keeps the built-in tag.
  texts.captionTag =
      text(QStringLiteral("CaptionTag"), builtIn.captionTag, [](const QString& t) { return isDigits(t, 11); });
  texts.addressee = text(QStringLiteral("Addressee"), builtIn.addressee, [](const QString& t) { return !t.isEmpty(); });
  texts.contactLine =
      text(QStringLiteral("ContactLine"), builtIn.contactLine, [](const QString& t) { return !t.isEmpty(); });
  // Read after Addressee and ContactLine, so that its default is built from their values as the
  // file replaced them, not from the built-in ones. Only a WaitingRequest key of its own replaces
  // the whole text.
  texts.waitingRequest = text(QStringLiteral("WaitingRequest"), waitingRequestFor(texts.addressee, texts.contactLine),
                              [](const QString& t) { return !t.isEmpty(); });
  // Must follow every lookup, since `known` is complete only then.
  file.warnUnknownKeys(known);
  return texts;
}

const WindowTexts& windowTexts() {
  // A function-local static: the file is read on the first call only, and C++ makes that
  // initialisation thread-safe.
  static const WindowTexts texts = readWindowTexts();
  return texts;
}

}  // namespace fendral
