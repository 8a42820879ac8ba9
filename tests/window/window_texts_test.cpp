/*
 * Checks how readWindowTexts builds the window's texts from a settings file. Each key in the
 * [window] section replaces its default only when the value passes its check, and each rejected
 * value or unknown key adds one warning. Every test gets a private config home, so unless a test
 * writes a file there is no settings file and the defaults from defaultWindowTexts stand. Warnings
 * are captured for the fixture's lifetime and counted.
 */
#include <gtest/gtest.h>

#include "sources/settings_file.h"
#include "support/captured_warnings.h"
#include "support/temp_config_home.h"
#include "window/window_texts.h"

namespace fendral {
namespace {

// A private settings home; warnings are counted, not printed.
class WindowTextsTest : public ::testing::Test {
 protected:
  // An ASSERT inside a void helper ends only the helper on failure, not the calling test.
  void write(const QByteArray& text) { ASSERT_TRUE(home_.writeSettings(text)); }
  qsizetype warnings() const { return warnings_.texts().size(); }

  // Declared before warnings_, so the config home exists before warning capture begins.
  TempConfigHome home_;
  const test::CapturedWarnings warnings_;
};

TEST_F(WindowTextsTest, DefaultsKeepTheCaptionLayout) {
  const WindowTexts t = defaultWindowTexts();
  // These lengths fix the caption layout: 12 characters of centre name put the 11-digit tag at
  // caption position 20.
  EXPECT_EQ(t.makerWord.size(), 3);
  EXPECT_EQ(t.centreName.size(), 12);
  EXPECT_TRUE(t.contactSuffix.startsWith(' '));
  EXPECT_EQ(t.captionTag.size(), 11);
  EXPECT_FALSE(t.waitingRequest.isEmpty());
  // Without a settings file the defaults stand.
  const WindowTexts read = readWindowTexts();
  EXPECT_EQ(read.centreName, t.centreName);
  EXPECT_EQ(read.captionTag, t.captionTag);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(WindowTextsTest, ValidValuesReplaceTheDefaults) {
  // ContactSuffix is quoted so that its leading blank is kept.
  write("[window]\n"
        "MakerWord=恢复者\n"
        "CentreName=一二三四五六七八九十甲乙\n"
        "ContactSuffix=\" 服务热线 555-0199\"\n"
        "CaptionTag=01234567890\n"
        "WaitingRequest=，请发给技术支持。邮箱：help@example.org\n");
  const WindowTexts t = readWindowTexts();
  EXPECT_EQ(t.makerWord, "恢复者");
  EXPECT_EQ(t.centreName, "一二三四五六七八九十甲乙");
  EXPECT_EQ(t.contactSuffix, " 服务热线 555-0199");
  EXPECT_EQ(t.captionTag, "01234567890");
  EXPECT_EQ(t.waitingRequest, "，请发给技术支持。邮箱：help@example.org");
  EXPECT_EQ(warnings(), 0);
}

TEST_F(WindowTextsTest, InvalidValuesFallBackWithAWarningEach) {
  // A centre name of 11 or 13 characters would move CaptionTag out of caption position 20.
  write("[window]\n"
        "MakerWord=四个字符\n"
        "CentreName=一二三四五六七八九十甲乙丙\n"
        "CaptionTag=1234567890a\n");
  // The four-character maker word, the 13-character centre name and the tag with a letter each
  // fail their check, giving three warnings.
  const WindowTexts t = readWindowTexts();
  const WindowTexts d = defaultWindowTexts();
  EXPECT_EQ(t.makerWord, d.makerWord);
  EXPECT_EQ(t.centreName, d.centreName);
  EXPECT_EQ(t.captionTag, d.captionTag);
  EXPECT_EQ(warnings(), 3);

  // Values that are too short or too long also fail: a 2-character centre name and a 12-digit tag.
  write("[window]\nCentreName=短名\nCaptionTag=123456789012\n");
  const WindowTexts t2 = readWindowTexts();
  EXPECT_EQ(t2.centreName, d.centreName);
  EXPECT_EQ(t2.captionTag, d.captionTag);
}

// Keys are case-sensitive: a key in other case keeps the default, and is said
// with the key it was meant to be.
TEST_F(WindowTextsTest, UnknownKeysKeepTheDefaultsWithAWarning) {
  // Only the miscased key is rejected; MakerWord on the next line still applies.
  write("[window]\ncaptiontag=01234567890\nMakerWord=恢复者\n");
  const WindowTexts t = readWindowTexts();
  EXPECT_EQ(t.captionTag, defaultWindowTexts().captionTag);
  EXPECT_EQ(t.makerWord, "恢复者");
  ASSERT_EQ(warnings(), 1);
  EXPECT_TRUE(warnings_.texts()[0].contains("\"captiontag\"") && warnings_.texts()[0].contains("\"CaptionTag\""))
      << warnings_.texts()[0].toStdString();
}

// A text of any length would reach the status box and the reports.
TEST_F(WindowTextsTest, TextsBeyondTheLengthBoundKeepTheirDefaults) {
  // Each of the four free-text keys gets a quoted value one character over kSettingsTextMax, so
  // there are four warnings.
  const QByteArray tooLong = "\"" + QByteArray(kSettingsTextMax + 1, 'a') + "\"\n";
  write("[window]\nContactSuffix=" + tooLong + "Addressee=" + tooLong + "ContactLine=" + tooLong +
        "WaitingRequest=" + tooLong);
  const WindowTexts t = readWindowTexts();
  const WindowTexts d = defaultWindowTexts();
  EXPECT_EQ(t.contactSuffix, d.contactSuffix);
  EXPECT_EQ(t.addressee, d.addressee);
  EXPECT_EQ(t.contactLine, d.contactLine);
  EXPECT_EQ(t.waitingRequest, d.waitingRequest);
  EXPECT_EQ(warnings(), 4);
}

TEST_F(WindowTextsTest, SuffixKeepsItsLeadingBlankWhenTheFileDropsIt) {
  // The three blanks of the unquoted value are not kept as written; the result starts with exactly
  // one blank, the same as the quoted form.
  write("[window]\nContactSuffix=   服务热线 555-0199\n");
  EXPECT_EQ(readWindowTexts().contactSuffix, " 服务热线 555-0199");
}

TEST_F(WindowTextsTest, WaitingRequestFollowsTheAddresseeAndContactsUnlessGivenWhole) {
  // With no WaitingRequest given, it is built from the addressee and the contact line around fixed
  // text.
  write("[window]\nAddressee=数据恢复部\nContactLine=邮箱：help@example.org\n");
  const WindowTexts t = readWindowTexts();
  EXPECT_EQ(t.addressee, "数据恢复部");
  EXPECT_EQ(t.contactLine, "邮箱：help@example.org");
  EXPECT_EQ(t.waitingRequest, "，请将这两个文件发送给数据恢复部分析。邮箱：help@example.org");

  // A WaitingRequest given whole is used as is, and a ContactLine not given keeps its default.
  write("[window]\nAddressee=数据恢复部\nWaitingRequest=，请发给我们。\n");
  EXPECT_EQ(readWindowTexts().waitingRequest, "，请发给我们。");
  EXPECT_EQ(readWindowTexts().contactLine, defaultWindowTexts().contactLine);
}

}  // namespace
}  // namespace fendral
