#include <gtest/gtest.h>

#include <QDir>

#include "sources/settings_file.h"
#include "support/captured_warnings.h"
#include "support/temp_config_home.h"

namespace fendral {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  void write(const QByteArray& text) { ASSERT_TRUE(home_.writeSettings(text)); }

  TempConfigHome home_;
};

TEST_F(SettingsFileTest, PathFollowsXdgConfigHomeElseHomeConfig) {
  EXPECT_EQ(settingsFilePath(), home_.path() + "/fendral/fendral.ini");
  qputenv("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(settingsFilePath(), QDir::homePath() + "/.config/fendral/fendral.ini");
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settingsFilePath(), QDir::homePath() + "/.config/fendral/fendral.ini");
}

TEST_F(SettingsFileTest, MissingFileOrKeyGivesTheFallback) {
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "built-in");
  write("[window]\nOther=1\n");
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "built-in");
  EXPECT_EQ(SettingsSection("report").text("Other", "built-in"), "built-in");
}

TEST_F(SettingsFileTest, FileThatCannotBeReadGivesTheFallbackAndSaysSo) {
  ASSERT_TRUE(QDir().mkpath(settingsFilePath()));  // a folder where the file should be
  const test::CapturedWarnings warnings;
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "built-in");
  ASSERT_EQ(warnings.texts().size(), 1);
  EXPECT_TRUE(warnings.texts()[0].contains(settingsFilePath())) << warnings.texts()[0].toStdString();
}

TEST_F(SettingsFileTest, ValuesAreUtf8TextsEvenWithCommas) {
  write("[window]\nName=数据中心\nPlain=a, b,c\nQuoted=\" a, b \"\n");
  const SettingsSection window("window");
  EXPECT_EQ(window.text("Name", ""), "数据中心");
  EXPECT_EQ(window.text("Plain", ""), "a, b, c");
  EXPECT_EQ(window.text("Quoted", ""), " a, b ");
}

TEST_F(SettingsFileTest, RefusedValueFallsBackWithAWarning) {
  write("[report]\nKey=12x\n");
  const test::CapturedWarnings warnings;
  const QString value = SettingsSection("report").text("Key", "123", [](const QString& t) { return t.toInt() > 0; });
  EXPECT_EQ(value, "123");
  ASSERT_EQ(warnings.texts().size(), 1);
  const QString& warning = warnings.texts()[0];
  EXPECT_TRUE(warning.contains("Key")) << warning.toStdString();
  EXPECT_TRUE(warning.contains("12x")) << warning.toStdString();
}

}  // namespace
}  // namespace fendral
