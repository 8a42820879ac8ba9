/*
 * Checks how the window lists its sources and reads physical drives' sector counts from a fixture
 * tree. SetDisk fills Combo1 with drive letters and selects the first; GetTotalSectors maps a
 * PhysicalDriveN path to that drive's count; GetDriveDescriptor reads a drive's vendor, product
 * and revision. A last test runs against the real machine and only prints what it finds.
 */
#include <QDir>
#include <QFile>

#include <iostream>

#include <gtest/gtest.h>

#include "sources/posix/drive_descriptor.h"
#include "support/fixture_tree.h"
#include "window/dfgh.h"

namespace fendral {
namespace {

class SourceEnumerationTest : public ::testing::Test {
 protected:
  // /data is mounted before /, so a root-first list shows the order does not come from mount
  // order; the padded vendor, product and revision strings show the blanks are trimmed.
  void SetUp() override {
    fx.addVolume(QStringLiteral("/dev/sdb1"), QStringLiteral("/data"));
    fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"));
    fx.addDisk(QStringLiteral("sda"), 2097152, QStringLiteral("ATA     "), QStringLiteral("Fixture Disk    "),
               QStringLiteral("1.0 "));
    fx.addDisk(QStringLiteral("sdb"), 1048576, QStringLiteral("USB"), QStringLiteral("Stick"), QStringLiteral("2"), true);
  }
  test::FixtureTree fx;
};

TEST_F(SourceEnumerationTest, SetDiskListsTheLettersRootFirstAndSelectsTheFirst) {
  dfgh w(Variant::Sector2026Wide, fx.tree());
  int clicks = 0;
  // Counts click events to prove that the selection made by SetDisk fires the handler exactly
  // once.
  w.Combo1.setClickHandler([&] { ++clicks; });
  w.SetDisk();
  EXPECT_EQ(w.Combo1.items(), (QStringList{QStringLiteral("C:"), QStringLiteral("D:")}));
  EXPECT_EQ(w.Combo1.text(), QStringLiteral("C:"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SourceEnumerationTest, PhysicalDrivesWithTheirSectorCounts) {
  dfgh w(Variant::Sector2026Wide, fx.tree());
  EXPECT_EQ(w.GetTotalSectors(QStringLiteral("\\\\.\\PhysicalDrive7")), 0);  // nothing read yet
  const DriveDescriptor d0 = GetDriveDescriptor(w.tree(), QStringLiteral("PhysicalDrive0"));
  EXPECT_TRUE(d0.Valid);
  // The fixture pads each field with blanks, yet the joined text has single blanks, so each field
  // comes back trimmed.
  EXPECT_EQ(d0.Vendor + QLatin1Char(' ') + d0.Product + QLatin1Char(' ') + d0.Revision,
            QStringLiteral("ATA Fixture Disk 1.0"));
  EXPECT_EQ(w.GetTotalSectors(QStringLiteral("\\\\.\\PhysicalDrive0")), 2097152);
  EXPECT_EQ(w.GetTotalSectors(QStringLiteral("\\\\.\\PhysicalDrive1")), 1048576);
  // No other drive's count for a drive that is not there, or cannot be opened.
  EXPECT_EQ(w.GetTotalSectors(QStringLiteral("\\\\.\\PhysicalDrive7")), 0);
  // Replacing sdb's device file with a folder makes opening it fail. Drive 1 still reports
  // 1048576, drive 0 is unaffected, and no descriptor stays open.
  QFile::remove(fx.path(QStringLiteral("/dev/sdb")));
  QDir().mkpath(fx.path(QStringLiteral("/dev/sdb")));  // a folder: the open fails
  EXPECT_EQ(w.GetTotalSectors(QStringLiteral("\\\\.\\PhysicalDrive1")), 1048576);
  EXPECT_EQ(w.GetTotalSectors(QStringLiteral("\\\\.\\PhysicalDrive0")), 2097152);
  EXPECT_TRUE(w.disk.openDescriptors().empty());

  // ShowDrive1Sectors writes drive 1's count into Text2 as text.
  w.ShowDrive1Sectors();
  EXPECT_EQ(w.Text2, QStringLiteral("1048576"));
}

// The results depend on the host, so nothing about them is asserted. The test prints each letter's
// byte count and each drive numbered 0 to 24 with a valid descriptor, and checks only that nothing
// was left open.
TEST(RealSourceEnumerationTest, PrintsThisMachinesSourceList) {
  dfgh w(Variant::Sector2026Wide);
  // An empty handler, so the selection made by SetDisk triggers nothing else.
  w.Combo1.setClickHandler([] {});
  w.SetDisk();
  for (const QString& item : w.Combo1.items())
    std::cout << item.toStdString() << " " << w.tree().volumeTotalBytes(item).value_or(0) << " bytes\n";
  for (int n = 0; n <= 24; ++n) {
    const QString name = QStringLiteral("PhysicalDrive") + QString::number(n);
    if (!GetDriveDescriptor(w.tree(), name).Valid) continue;
    std::cout << name.toStdString() << " " << w.GetTotalSectors(QStringLiteral("\\\\.\\") + name) << " sectors\n";
  }
  EXPECT_TRUE(w.disk.openDescriptors().empty());
}

}  // namespace
}  // namespace fendral
