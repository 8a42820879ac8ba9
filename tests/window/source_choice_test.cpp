/*
 * Drives the window's source choice through its controls as a user would. Fixture volumes and
 * disks are set up and the window is started with Form_Load. Sources are then chosen either from
 * the Combo1 list, which Command3 shows, or through the open dialog behind Command2. The tests
 * read the boxes that hold the source name (Text3), the device path (Text27, Text29) and the sizes
 * (Text9, Text10). The dialog hook stands in for the user: pick decides what the dialog returns,
 * and shownFilter records the filter the dialog was given. Several tests also check that no drive
 * descriptor is left open.
 */
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "support/disk_image.h"
#include "support/fixture_tree.h"
#include "window/dfgh.h"

namespace fendral {
namespace {

// Two volumes, two disks, the window after start-up and a stand-in for the open dialog.
class SourceChoiceTest : public ::testing::Test {
 protected:
  // sda is added before sdb, so the list built by Form_Load holds C: and D: at indices 0 and 1 and
  // PhysicalDrive0 and PhysicalDrive1 at 2 and 3, which the tests below index directly.
  SourceChoiceTest() {
    fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"));
    fx.addVolume(QStringLiteral("/dev/sdb1"), QStringLiteral("/data"));
    fx.addDisk(QStringLiteral("sda"), 2097152, QStringLiteral("ATA"), QStringLiteral("Disk"), QStringLiteral("1"));
    fx.addDisk(QStringLiteral("sdb"), 1048576, QStringLiteral("USB"), QStringLiteral("Stick"), QStringLiteral("2"));
    w.Form_Load();
    // Runs whenever the window shows its open dialog. The filter is always recorded, but the file
    // name is set only when pick holds a value, so an empty pick leaves the dialog's name as the
    // window set it.
    w.CommonDialog1.showOpenHook = [this](FileDialog& dialog) {
      shownFilter = dialog.filter;
      if (pick) dialog.fileName = *pick;  // nothing: cancelled
    };
  }

  // Chooses entry i of the source list as a user does.
  void choose(int i) {
    // The list is shown before the selection, in the order a user takes; showing it also empties
    // the sizes and hides Text3.
    w.Command3.click();
    w.Combo1.select(i);
  }
  // Writes a disk image of the given byte length into the temporary folder and returns its path,
  // ready to hand to the dialog through pick.
  QString image(const QString& name, std::uint64_t bytes) {
    const QString path = dir.filePath(name);
    test::DiskImage(path, bytes);
    return path;
  }

  test::FixtureTree fx;
  dfgh w{Variant::Sector2026Wide, fx.tree()};
  QTemporaryDir dir;
  std::optional<QString> pick;
  QString shownFilter;
};

// A physical drive's end sector is its count less one: 2097152 sectors give 2097151, written with
// no leading blank, unlike a volume's size.
TEST_F(SourceChoiceTest, PhysicalDriveGivesItsLastSectorNumber) {
  choose(2);
  EXPECT_EQ(w.Text27.text(), "\\\\.\\PhysicalDrive0");
  EXPECT_EQ(w.Text3.text(), "\\\\.\\PhysicalDrive0");
  EXPECT_FALSE(w.Text3.visible());
  EXPECT_EQ(w.Text29.text(), "2097151");
  EXPECT_EQ(w.Text9.text(), "2097151");
  EXPECT_EQ(w.Text10.text(), "2097151");
  EXPECT_TRUE(w.disk.openDescriptors().empty());
}

// Volume sizes are bytes / 512 with a leading blank: 3221225472 / 512 = 6291456 exactly, 1000 /
// 512 = 1.953125 keeps its fraction, and an unmeasurable volume reads the same as an empty one.
TEST_F(SourceChoiceTest, VolumeSizeIsItsRoundedByteCountOver512WithABlank) {
  struct Case {
    std::optional<std::uint64_t> bytes;
    QString sectors;
  };
  const Case cases[] = {
      {1000204886016ull, " 1953525120"},  // rounded to 1,000,204,861,440 first
      {3221225472ull, " 6291456"},
      {1000, " 1.953125"},
      {0, " 0"},
      {std::nullopt, " 0"},  // cannot be measured
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sectors.toStdString());
    // /data is D:, so it is resized before each choice so that choose reads the new byte count.
    fx.setVolumeBytes(QStringLiteral("/data"), c.bytes);
    choose(1);
    EXPECT_EQ(w.Text3.text(), "D:");
    EXPECT_EQ(w.Text9.text(), c.sectors);
    EXPECT_EQ(w.Text10.text(), c.sectors);
  }
  // A letter that is mounted no more.
  w.Combo1.setText(QStringLiteral("Z:"));
  // Setting the text directly bypasses the list, so the start button is what sizes this letter; it
  // must give zero and leave nothing open.
  w.cmdStart.click();
  EXPECT_EQ(w.Text9.text(), " 0");
  EXPECT_TRUE(w.disk.openDescriptors().empty());
}

TEST_F(SourceChoiceTest, LetterAfterAPhysicalDriveKeepsTheDevicePath) {
  choose(3);
  EXPECT_EQ(w.Text27.text(), "\\\\.\\PhysicalDrive1");
  EXPECT_EQ(w.Text9.text(), "1048575");
  // 1 << 20 bytes / 512 = 2048 sectors for C:, while the device path left by drive 1 stays in
  // Text27.
  fx.setVolumeBytes(QStringLiteral("/"), 1 << 20);
  choose(0);
  EXPECT_EQ(w.Text3.text(), "C:");
  EXPECT_EQ(w.Text27.text(), "\\\\.\\PhysicalDrive1");
  EXPECT_EQ(w.Text9.text(), " 2048");
}

// Images count every sector rather than giving the last one: 1048577 / 512 = 2048.001953125, and a
// missing file or a folder gives 0. choose(0) before each pick means each dialog opens with a
// letter chosen.
TEST_F(SourceChoiceTest, ImageSizeIsItsLengthOver512) {
  struct Case {
    QString path;
    QString sectors;
  };
  const Case cases[] = {
      {image("whole.img", 2097152ull * 512), "2097152"},  // the sector count, not the last sector
      {image("odd.img", 1048577), "2048.001953125"},
      {image("empty.img", 0), "0"},
      {dir.filePath("missing.img"), "0"},
      {dir.path(), "0"},  // a folder is no image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    choose(0);
    pick = c.path;
    w.Command2.click();
    // The filter text is compared as written, trailing blank included.
    EXPECT_EQ(shownFilter, "all files(*.*)|*.*|(*.mdf)|*.MDF|(*.img)|*.IMG|(*.raw)|*.raw ");
    EXPECT_EQ(w.Text3.text(), c.path);
    EXPECT_TRUE(w.Text3.visible());
    EXPECT_FALSE(w.Combo1.visible());
    EXPECT_EQ(w.Combo1.text(), "");
    EXPECT_EQ(w.Text9.text(), c.sectors);
    EXPECT_EQ(w.Text10.text(), c.sectors);
  }
}

TEST_F(SourceChoiceTest, CancelledDialogGivesTheNameItHad) {
  // Nothing chosen yet: an empty source and empty sizes.
  w.Command2.click();
  EXPECT_EQ(w.Text3.text(), "");
  EXPECT_TRUE(w.Text3.visible());
  EXPECT_EQ(w.Text9.text(), "");
  EXPECT_EQ(w.Text10.text(), "");

  const QString first = image("first.img", 4096);
  pick = first;
  w.Command2.click();
  pick.reset();
  // With a drive chosen and the dialog then cancelled, the window goes back to first.img and its
  // 4096 / 512 = 8 sectors.
  choose(2);
  w.Command2.click();
  EXPECT_EQ(w.Text3.text(), first);
  EXPECT_EQ(w.Text9.text(), "8");
  EXPECT_EQ(w.Text10.text(), "8");
  EXPECT_EQ(w.Text27.text(), "\\\\.\\PhysicalDrive0");  // only a physical drive sets it
}

TEST_F(SourceChoiceTest, ShowingTheListAfterAnImageKeepsItsPathHidden) {
  pick = image("a.img", 1 << 20);
  w.Command2.click();
  EXPECT_EQ(w.Text9.text(), "2048");
  // Showing the list after an image clears the sizes and hides the path, but the path text stays
  // in Text3.
  w.Command3.click();
  EXPECT_TRUE(w.Combo1.visible());
  EXPECT_EQ(w.Combo1.text(), "");
  EXPECT_FALSE(w.Text3.visible());
  EXPECT_EQ(w.Text3.text(), *pick);
  EXPECT_EQ(w.Text9.text(), "");
  EXPECT_EQ(w.Text10.text(), "");
}

}  // namespace
}  // namespace fendral
