#include "window/window_texts.h"

#include "sources/settings_file.h"
#include "window/caption_tag.h"

namespace fendral {

namespace {

bool hasLength(const QString& text, int length) { return text.size() == length; }

bool isDigits(const QString& text, int length) {
  if (text.size() != length) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

WindowTexts defaultWindowTexts() {
  return {
      QStringLiteral("墨瓦特"),
      QStringLiteral("墨瓦特数据库恢复服务中心"),
      QStringLiteral(" 技术支持 support@example.com"),
      builtInCaptionTag(),
      QStringLiteral("，请将这两个文件发送给技术支持分析。邮箱：support@example.com  电话：555-0100"),
  };
}

WindowTexts readWindowTexts() {
  const WindowTexts builtIn = defaultWindowTexts();
  const SettingsSection file(QStringLiteral("window"));
  WindowTexts texts;
  texts.makerWord =
      file.text(QStringLiteral("MakerWord"), builtIn.makerWord, [](const QString& t) { return hasLength(t, 3); });
  // The scans read CaptionTag back from caption position 20, so the name must keep its 12 characters.
  texts.centreName =
      file.text(QStringLiteral("CentreName"), builtIn.centreName, [](const QString& t) { return hasLength(t, 12); });
  texts.contactSuffix = file.text(QStringLiteral("ContactSuffix"), builtIn.contactSuffix,
                                  [](const QString& t) { return !t.isEmpty(); });
  // The INI format drops the leading blank of an unquoted value.
  if (!texts.contactSuffix.startsWith(QLatin1Char(' '))) texts.contactSuffix.prepend(QLatin1Char(' '));
  texts.captionTag =
      file.text(QStringLiteral("CaptionTag"), builtIn.captionTag, [](const QString& t) { return isDigits(t, 11); });
  texts.waitingRequest = file.text(QStringLiteral("WaitingRequest"), builtIn.waitingRequest,
                                   [](const QString& t) { return !t.isEmpty(); });
  return texts;
}

const WindowTexts& windowTexts() {
  static const WindowTexts texts = readWindowTexts();
  return texts;
}

}  // namespace fendral
