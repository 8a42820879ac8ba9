/*
 * Tests how SettingsSection reads the fendral settings file: where settingsFilePath puts it, which
 * fallback a value gets when the file, the section, the key or the value cannot be used, and which
 * warnings go out on the way. The fixture's TempConfigHome supplies the folder the path is built
 * under, and its writeSettings replaces the file's text before each read. A CapturedWarnings made
 * just before a read collects the warnings each test counts. warnUnknownSections and
 * warnUnknownKeys are called apart from reading, with the known names passed in.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

#include "sources/settings_file.h"
#include "support/captured_warnings.h"
#include "support/temp_config_home.h"
#include "support/temp_fifo.h"

namespace fendral {
namespace {

// Each test gets its own TempConfigHome; write marks a fatal failure when the settings text cannot
// be written.
class SettingsFileTest : public ::testing::Test {
 protected:
  void write(const QByteArray& text) { ASSERT_TRUE(home_.writeSettings(text)); }

  TempConfigHome home_;
};

// A relative XDG_CONFIG_HOME is not used: the path falls back to ~/.config, the same as when the
// variable is unset.
TEST_F(SettingsFileTest, PathFollowsXdgConfigHomeElseHomeConfig) {
  EXPECT_EQ(settingsFilePath(), home_.path() + "/fendral/fendral.ini");
  qputenv("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(settingsFilePath(), QDir::homePath() + "/.config/fendral/fendral.ini");
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settingsFilePath(), QDir::homePath() + "/.config/fendral/fendral.ini");
}

// The fallback comes back alike with no file at all, with the key absent from its section, and
// with the whole section absent.
TEST_F(SettingsFileTest, MissingFileOrKeyGivesTheFallback) {
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "built-in");
  write("[window]\nOther=1\n");
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "built-in");
  EXPECT_EQ(SettingsSection("report").text("Other", "built-in"), "built-in");
}

TEST_F(SettingsFileTest, FileThatCannotBeReadGivesTheFallbackAndSaysSo) {
  // mkpath puts a folder at the file's own path, so something is there but it cannot be read as a
  // file.
  ASSERT_TRUE(QDir().mkpath(settingsFilePath()));  // a folder where the file should be
  const test::CapturedWarnings warnings;
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "built-in");
  ASSERT_EQ(warnings.texts().size(), 1);
  EXPECT_TRUE(warnings.texts()[0].contains(settingsFilePath())) << warnings.texts()[0].toStdString();
}

// Outside quotes a comma splits the value into parts that come back joined by ", " ("a, b,c" reads
// as "a, b, c"); inside quotes the commas and the outer blanks stay.
TEST_F(SettingsFileTest, ValuesAreUtf8TextsEvenWithCommas) {
  write("[window]\nName=数据中心\nPlain=a, b,c\nQuoted=\" a, b \"\n");
  const SettingsSection window("window");
  EXPECT_EQ(window.text("Name", ""), "数据中心");
  EXPECT_EQ(window.text("Plain", ""), "a, b, c");
  EXPECT_EQ(window.text("Quoted", ""), " a, b ");
}

// Nothing but a regular file is read, and nothing is waited on: a FIFO or a
// device in the file's place gives the built-in values and a warning.
TEST_F(SettingsFileTest, OnlyARegularFileIsRead) {
  // Opening a FIFO for reading blocks until a writer appears, so the read runs through
  // callReturns, which must come back true; the second path, /dev/null, is a character device.
  const test::TempFifo fifo;
  ASSERT_TRUE(fifo.made());
  for (const QString& path : {fifo.path(), QStringLiteral("/dev/null")}) {
    SCOPED_TRACE(path.toStdString());
    const test::CapturedWarnings warnings;
    QString value;
    // The path given as the second argument is read in place of settingsFilePath.
    EXPECT_TRUE(fifo.callReturns([&] { value = SettingsSection("window", path).text("Name", "built-in"); }));
    EXPECT_EQ(value, "built-in");
    ASSERT_EQ(warnings.texts().size(), 1);
    EXPECT_TRUE(warnings.texts()[0].contains(path)) << warnings.texts()[0].toStdString();
  }
}

TEST_F(SettingsFileTest, ValuesAndFilesBeyondTheirBoundsKeepTheBuiltInValues) {
  // A value of exactly kSettingsTextMax characters is kept; the quoted one a character longer
  // falls back, and its warning names the key and the length kSettingsTextMax + 1.
  const QByteArray longest(kSettingsTextMax, 'a');
  write("[window]\nLongest=" + longest + "\nLonger=\"" + longest + "b\"\n");
  {
    const test::CapturedWarnings warnings;
    const SettingsSection window("window");
    EXPECT_EQ(window.text("Longest", ""), QString::fromLatin1(longest));
    EXPECT_EQ(window.text("Longer", "built-in"), "built-in");
    ASSERT_EQ(warnings.texts().size(), 1);
    const QString& warning = warnings.texts()[0];
    EXPECT_TRUE(warning.contains("Longer") && warning.contains(QString::number(kSettingsTextMax + 1)))
        << warning.toStdString();
  }
  // A file of the largest size is read; one byte more and none of it is.
  const QByteArray head = "[window]\nName=v\n;";
  // head plus filler is exactly kSettingsFileBytesMax bytes long; the filler follows a semicolon,
  // so it is a comment and Name=v is the only entry.
  const QByteArray largest = head + QByteArray(kSettingsFileBytesMax - head.size(), 'x');
  write(largest);
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "v");
  // One byte over the limit refuses the whole file, so even Name falls back, and one warning names
  // the file's path.
  write(largest + "x");
  const test::CapturedWarnings warnings;
  EXPECT_EQ(SettingsSection("window").text("Name", "built-in"), "built-in");
  ASSERT_EQ(warnings.texts().size(), 1);
  EXPECT_TRUE(warnings.texts()[0].contains(settingsFilePath())) << warnings.texts()[0].toStdString();
}

// The warning shows the whole value, quoted, with a NUL or another control
// character escaped: a raw NUL would end the line on stderr.
TEST_F(SettingsFileTest, RefusedValueFallsBackWithAWarning) {
  const struct {
    QByteArray value;
    QString shown;
  } cases[] = {
      {"12x", "Key = \"12x\""},
      {QByteArray("1\0002x\t", 5), "Key = \"1\\u00002x\\t\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    write("[report]\nKey=\"" + c.value + "\"\n");
    const test::CapturedWarnings warnings;
    // The third argument decides whether a value is accepted; only all-digit texts pass here, so
    // both cases are refused and the fallback "123" comes back.
    const QString value = SettingsSection("report").text("Key", "123", [](const QString& t) {
      return std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isDigit(); });
    });
    EXPECT_EQ(value, "123");
    ASSERT_EQ(warnings.texts().size(), 1);
    const QString& warning = warnings.texts()[0];
    EXPECT_TRUE(warning.contains(c.shown)) << warning.toStdString();
    EXPECT_FALSE(warning.contains(QChar(0)));
  }
}

TEST_F(SettingsFileTest, LinesThatAreNoEntryAreNamedByTheirSection) {
  write("[window]\nName=v\nName2 v2\n[report]\nKey=1\n");
  const test::CapturedWarnings warnings;
  EXPECT_EQ(SettingsSection("report").text("Key", ""), "1");
  EXPECT_TRUE(warnings.texts().isEmpty());
  EXPECT_EQ(SettingsSection("window").text("Name", ""), "v");
  ASSERT_EQ(warnings.texts().size(), 1);
  EXPECT_TRUE(warnings.texts()[0].contains("line 3")) << warnings.texts()[0].toStdString();
}

// A key given twice in its section: the last value is used, as before, and a
// warning names the section, the key and the lines. Keys are case-sensitive
// and belong to their section, so neither of those is a repetition.
TEST_F(SettingsFileTest, AKeyGivenTwiceInItsSectionIsSaid) {
  // In the quoted case the value runs over the line break, so the second "K=" is text within it
  // and not a second key.
  const struct {
    const char* what;
    QByteArray text;
    const char* section;
    const char* key;
    const char* value;
    const char* warning;  // after the file's path; nullptr: none
  } cases[] = {
      {"twice in one section", "[window]\nCaptionTag=11111111111\nName=x\nCaptionTag=22222222222\n", "window",
       "CaptionTag", "22222222222",
       "[window] \"CaptionTag\" is given 2 times (first on line 2); the last, on line 4, is used and the others "
       "are ignored"},
      {"section opened twice", "[window]\nK=1\n[report]\nK=2\n[window]\n  K = 3\n", "window", "K", "3",
       "[window] \"K\" is given 2 times (first on line 2); the last, on line 6, is used and the others are "
       "ignored"},
      {"a report constant three times",
       "[report]\nsector.saltBase=37205184960\nsector.saltBase=37205184961\n; note\nsector.saltBase=37205184962\n",
       "report", "sector.saltBase", "37205184962",
       "[report] \"sector.saltBase\" is given 3 times (first on line 2); the last, on line 5, is used and the "
       "others are ignored"},
      {"a line within quotes is no key", "[window]\nK=\"a\nK=b\"\n", "window", "K", "a\nK=b", nullptr},
      {"in two sections", "[window]\nK=1\n[report]\nK=2\n", "window", "K", "1", nullptr},
      {"in two sections, read from the other", "[window]\nK=1\n[report]\nK=2\n", "report", "K", "2", nullptr},
      {"case variants of the key", "[window]\nK=1\nk=2\n", "window", "K", "1", nullptr},
      {"case variants of the section", "[window]\nK=1\n[Window]\nK=2\n", "window", "K", "1", nullptr},
  };
  // The whole warning is compared, the fixed prefix and the path included; a case without a
  // warning text must give no warning at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.text);
    const test::CapturedWarnings warnings;
    EXPECT_EQ(SettingsSection(c.section).text(c.key, "built-in"), c.value);
    if (!c.warning) {
      EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join('\n').toStdString();
      continue;
    }
    ASSERT_EQ(warnings.texts().size(), 1);
    EXPECT_EQ(warnings.texts()[0], "fendral: settings file " + settingsFilePath() + " " + c.warning);
  }
}

// Keys and sections are case-sensitive: one that fendral does not know is
// ignored, and said, with the known one it was probably meant to be.
TEST_F(SettingsFileTest, UnknownKeysAndSectionsAreSaid) {
  // Only the keys of [window] are checked, so Other in [report] in the first case draws no
  // warning.
  const QStringList knownKeys{"CaptionTag", "Name"};
  const QStringList knownSections{"window", "report"};
  const struct {
    const char* what;
    QByteArray text;
    const char* warning;  // after the file's path; nullptr: none
  } cases[] = {
      {"known keys and sections", "[window]\nCaptionTag=1\nName=x\n[report]\nOther=2\n", nullptr},
      {"a key in other case", "[window]\ncaptiontag=1\n",
       "[window] \"captiontag\" is no known key; it is ignored (the known key \"CaptionTag\" differs only in "
       "letter case)"},
      {"an unknown key", "[window]\nColour=red\n", "[window] \"Colour\" is no known key; it is ignored"},
      {"a section in other case", "[Window]\nCaptionTag=1\n",
       "\"[Window]\" is no known section; its keys are ignored (the known section [window] differs only in "
       "letter case)"},
      {"an unknown section", "[window]\nName=x\n[display]\nName=y\n",
       "\"[display]\" is no known section; its keys are ignored (known sections: [window], [report])"},
      {"keys before the first section", "CaptionTag=1\n[window]\nName=x\n",
       "has keys before the first section; they are ignored (known sections: [window], [report])"},
      {"an unknown section without keys", "[display]\n[window]\nName=x\n", nullptr},
  };
  // Both warn calls run for every case, yet at most one warning is expected in all, and an unknown
  // section with no keys is not reported.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.text);
    const test::CapturedWarnings warnings;
    warnUnknownSections(knownSections);
    SettingsSection("window").warnUnknownKeys(knownKeys);
    if (!c.warning) {
      EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join('\n').toStdString();
      continue;
    }
    ASSERT_EQ(warnings.texts().size(), 1) << warnings.texts().join('\n').toStdString();
    EXPECT_EQ(warnings.texts()[0], "fendral: settings file " + settingsFilePath() + " " + c.warning);
  }
}

}  // namespace
}  // namespace fendral
