/*
 * Checks the window right after Form_Load: the source list, the cleared boxes and their
 * visibility, the list view columns and the caption built from the window texts. Fixture volumes
 * and disks stand in for the machine, and a temporary config home supplies settings when a test
 * writes them. Drive entries join their fields with QChar(1), which fieldsOf splits apart.
 * Separate tests cover the built-in caption tag and how DriveListItem formats an entry.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/captured_warnings.h"
#include "support/fixture_tree.h"
#include "support/temp_config_home.h"
#include "window/caption_tag.h"
#include "window/dfgh.h"
#include "window/drive_list_item.h"
#include "window/window_texts.h"

namespace fendral {
namespace {

// Splits a drive entry at its QChar(1) separators; a well-formed entry yields 8 fields.
QStringList fieldsOf(const QString& entry) { return entry.split(QChar(1)); }

// Two volumes (the root one mounted second) and one disk of 1 GiB.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.addVolume(QStringLiteral("/dev/sdb1"), QStringLiteral("/data"));
    fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"));
    // 1024 * 512 bytes give C: a size of 1024 sectors, which WindowStartsWithNothingChosen sees
    // briefly.
    fx.setVolumeBytes(QStringLiteral("/"), 1024 * 512);
    fx.addDisk(QStringLiteral("sda"), 2097152, QStringLiteral("ATA     "), QStringLiteral("Fixture Disk    "),
               QStringLiteral("1.0 "));
  }
  test::FixtureTree fx;
};

TEST_F(StartUpTest, SourceListHoldsTheLettersRootFirstThenThePhysicalDrives) {
  dfgh w(Variant::Sector2026Wide, fx.tree());
  w.Form_Load();
  const QStringList items = w.Combo1.items();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0], "C:");
  EXPECT_EQ(items[1], "D:");
  // The fields are: the device path, a label, the sector count, the fixed "SCSI", the trimmed
  // model, a label, the capacity in GiB to two places (2097152 * 512 bytes = 1 GiB gives 1.00),
  // and the unit.
  EXPECT_EQ(fieldsOf(items[2]), (QStringList{"\\\\.\\PhysicalDrive0", "TotalSectors:", "2097152", "SCSI",
                                             "ATA Fixture Disk 1.0", "Capacity:", "1.00", "GiB"}));
  EXPECT_TRUE(w.disk.openDescriptors().empty());
}

TEST_F(StartUpTest, DrivesThatDoNotAnswerGetNoEntry) {
  // A disk without its device file, and a number beyond the last one tried.
  fx.addDisk(QStringLiteral("sdb"), 1048576, QStringLiteral("USB"), QStringLiteral("Stick"), QStringLiteral("2"));
  // sdb keeps its disk entry but loses its device file, so PhysicalDrive1 gets no entry.
  QFile::remove(fx.path(QStringLiteral("/dev/sdb")));
  // 26 more disks push the number of disks past 24, the last drive number the window tries.
  for (int i = 0; i < 26; ++i)
    fx.addDisk(QStringLiteral("vd%1").arg(QChar('a' + i)), 8, QStringLiteral("V"), QStringLiteral("D"), QString());
  dfgh w(Variant::Sector2026Wide, fx.tree());
  w.Form_Load();
  const QStringList items = w.Combo1.items();
  // 25 numbers tried, less the silent drive 1, plus C: and D:, gives 26 items; PhysicalDrive2
  // follows PhysicalDrive0 directly.
  ASSERT_EQ(items.size(), 2 + 25 - 1);  // drive numbers 0 to 24, sdb among them silent
  EXPECT_TRUE(items[2].startsWith("\\\\.\\PhysicalDrive0\x01"));
  EXPECT_TRUE(items[3].startsWith("\\\\.\\PhysicalDrive2\x01"));
  EXPECT_TRUE(items.last().startsWith("\\\\.\\PhysicalDrive24\x01"));
}

TEST_F(StartUpTest, WindowStartsWithNothingChosen) {
  dfgh w(Variant::Sector2026Wide, fx.tree());
  // The selection of the first letter sizes it; start-up empties the boxes again.
  QStringList endSectorTexts;
  // Records each change of Text9 during Form_Load, to show the box was filled and then emptied.
  QObject::connect(&w.Text9, &Control::changed, [&] { endSectorTexts.append(w.Text9.text()); });
  w.Form_Load();
  // Selecting C: sizes it to 1024 sectors with a volume's leading blank; start-up then clears it.
  EXPECT_EQ(endSectorTexts, (QStringList{" 1024", ""}));

  EXPECT_EQ(w.Text9.text(), "");
  EXPECT_EQ(w.Text10.text(), "");
  EXPECT_EQ(w.Text3.text(), "");
  EXPECT_EQ(w.Text27.text(), "");
  EXPECT_EQ(w.Text29.text(), "");
  EXPECT_EQ(w.Text11.text(), "00");
  EXPECT_FALSE(w.Text3.visible());
  EXPECT_FALSE(w.Combo1.visible());
  EXPECT_FALSE(w.Text10.visible());
  EXPECT_TRUE(w.Text9.visible());
  EXPECT_FALSE(w.ProgressBar2.visible());
  EXPECT_FALSE(w.Label4.visible());
  EXPECT_TRUE(w.ProgressBar1.visible());
  EXPECT_EQ(w.Combo1.text(), "请选择物理磁盘或逻辑磁盘");
  EXPECT_TRUE(w.ListView1.reportView());
  EXPECT_EQ(w.ListView1.columns(), (QStringList{"id1 ", "id2 ", "开始扇区 ", " 结束扇区 "}));
  EXPECT_TRUE(w.ListView1.rows().empty());
}

TEST_F(StartUpTest, CaptionCarriesCaptionTagAtPosition20) {
  dfgh w(Variant::Sector2026Wide, fx.tree());
  w.Form_Load();
  const WindowTexts& texts = windowTexts();
  EXPECT_EQ(w.CaptionTag, builtInCaptionTag());  // no settings file in tests
  EXPECT_EQ(w.caption.text(), texts.centreName + "  TEL: " + w.CaptionTag + texts.contactSuffix);
  // centreName has 12 characters and "  TEL: " has 7, so the tag starts at index 19, which is
  // caption position 20, and runs for 11 characters.
  EXPECT_EQ(w.caption.text().mid(19, 11), w.CaptionTag);
}

// Start-up names a section of the settings file that nothing reads.
TEST_F(StartUpTest, UnknownSettingsSectionsAreSaid) {
  const TempConfigHome home;
  // The section is named [Window] but the texts are read from [window]. The [report] section must
  // add no warning of its own, hence exactly one warning.
  ASSERT_TRUE(home.writeSettings("[Window]\nCaptionTag=01234567890\n[report]\nsector.saltBase=37205184960\n"));
  dfgh w(Variant::Sector2026Wide, fx.tree());
  const test::CapturedWarnings warnings;
  w.Form_Load();
  ASSERT_EQ(warnings.texts().size(), 1) << warnings.texts().join('\n').toStdString();
  EXPECT_TRUE(warnings.texts()[0].contains("\"[Window]\"") && warnings.texts()[0].contains("[window]"))
      << warnings.texts()[0].toStdString();
}

TEST(CaptionTagTest, BuiltInTagIsElevenDigits) {
  const QString tag = builtInCaptionTag();
  ASSERT_EQ(tag.size(), 11);
  for (QChar c : tag) EXPECT_TRUE(c >= '0' && c <= '9') << tag.toStdString();
  EXPECT_EQ(defaultWindowTexts().captionTag, tag);
}

TEST(DriveListItemTest, FieldsOfAnEntry) {
  struct Case {
    int number;
    std::int64_t sectors;
    DriveDescriptor drive;
    QString model;
    QString capacity;
  };
  const auto drive = [](const char* vendor, const char* product, const char* revision) {
    // Builds a valid descriptor from only a vendor, product and revision.
    return DriveDescriptor{true, 0, false, vendor, product, revision};
  };
  // Capacity is sectors * 512 bytes in GiB to two places, with no zero before the point below 1:
  // 1048576 sectors = 0.5 GiB gives .50, and 3907029168 gives 1863.02. The model drops an empty
  // vendor together with its blank, but keeps both blanks around an empty product, as "ATA  1"
  // shows.
  const Case cases[] = {
      {0, 2097152, drive("ATA", "Fixture Disk", "1.0"), "ATA Fixture Disk 1.0", "1.00"},
      {1, 1048576, drive("", "Stick", "2"), "Stick 2", ".50"},  // no leading blank, no leading zero
      {2, 1, drive("ATA", "Disk", ""), "ATA Disk", ".00"},
      {3, 0, drive("", "", ""), "", ".00"},
      {4, 3907029168, drive("ATA", "", "1"), "ATA  1", "1863.02"},
      {24, 209715200000, drive("NVMe", "Big", "A"), "NVMe Big A", "100000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const QStringList fields = fieldsOf(DriveListItem(c.number, c.sectors, c.drive));
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[0], "\\\\.\\PhysicalDrive" + QString::number(c.number));
    EXPECT_EQ(fields[2], QString::number(c.sectors));
    EXPECT_EQ(fields[4], c.model);
    EXPECT_EQ(fields[6], c.capacity);
    // Every entry is longer than a drive letter's, which is how a choice tells them apart.
    EXPECT_GT(DriveListItem(c.number, c.sectors, c.drive).size(), 10);
  }
}

}  // namespace
}  // namespace fendral
