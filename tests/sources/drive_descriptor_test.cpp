/*
 * Tests how a drive name such as "PhysicalDrive0" is looked up in a SystemTree and turned into a
 * descriptor with validity, removability, vendor, product and revision, and how those texts are
 * trimmed. The fixture tests build a fake /sys and /dev with FixtureTree and remove files from it
 * to reach each case; the last test reads this machine's /sys/block.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "sources/posix/drive_descriptor.h"
#include "sources/posix/system_tree.h"
#include "support/fixture_tree.h"

namespace fendral {
namespace {

TEST(DriveDescriptorTest, DiskWithVendorModelAndRevisionTrimmed) {
  test::FixtureTree fx;
  // Vendor, model and revision are given with spaces on either side, which the descriptor must
  // drop; the last argument set to true gives a removable disk.
  fx.addDisk(QStringLiteral("sda"), 2097152, QStringLiteral("ATA     "), QStringLiteral(" Fixture Disk    "),
             QStringLiteral("1.0 "), true);
  const DriveDescriptor d = GetDriveDescriptor(fx.tree(), QStringLiteral("PhysicalDrive0"));
  EXPECT_TRUE(d.Valid);
  EXPECT_TRUE(d.Removable);
  EXPECT_EQ(d.Vendor, QStringLiteral("ATA"));
  EXPECT_EQ(d.Product, QStringLiteral("Fixture Disk"));
  EXPECT_EQ(d.Revision, QStringLiteral("1.0"));
}

TEST(DriveDescriptorTest, MissingTextsAreEmptyAndMissingDrivesInvalid) {
  test::FixtureTree fx;
  fx.addDisk(QStringLiteral("nvme0n1"), 64, QString(), QStringLiteral("Fast"), QString());
  fx.addDisk(QStringLiteral("sdz"), 64, QString(), QString(), QString());
  // With the vendor and rev files gone, the vendor is empty and the revision comes from
  // firmware_rev instead.
  QFile::remove(fx.path(QStringLiteral("/sys/block/nvme0n1/device/vendor")));
  QFile::remove(fx.path(QStringLiteral("/sys/block/nvme0n1/device/rev")));
  fx.writeText(QStringLiteral("/sys/block/nvme0n1/device/firmware_rev"), QStringLiteral("3B2QGXA7"));
  // sdz stays in /sys but has no device file, so drive 1 is invalid, as are numbers with no disk
  // and a name without the prefix; an invalid descriptor has bus type 0 and empty texts.
  QFile::remove(fx.path(QStringLiteral("/dev/sdz")));  // listed by the system, no device file

  const DriveDescriptor nvme = GetDriveDescriptor(fx.tree(), QStringLiteral("PhysicalDrive0"));
  EXPECT_TRUE(nvme.Valid);
  EXPECT_FALSE(nvme.Removable);
  EXPECT_EQ(nvme.Vendor, QString());
  EXPECT_EQ(nvme.Product, QStringLiteral("Fast"));
  EXPECT_EQ(nvme.Revision, QStringLiteral("3B2QGXA7"));

  for (const char* name : {"PhysicalDrive1", "PhysicalDrive2", "PhysicalDrive24", "Nothing"}) {
    SCOPED_TRACE(name);
    const DriveDescriptor d = GetDriveDescriptor(fx.tree(), QString::fromLatin1(name));
    EXPECT_FALSE(d.Valid);
    EXPECT_EQ(d.BusType, 0);
    EXPECT_FALSE(d.Removable);
    EXPECT_TRUE(d.Vendor.isEmpty() && d.Product.isEmpty() && d.Revision.isEmpty());
  }
}

TEST(DriveDescriptorTest, PtrToTrimStrTrimsBlanksOnly) {
  EXPECT_EQ(PtrToTrimStr("  WDC WD10EZEX  "), QStringLiteral("WDC WD10EZEX"));
  // Only spaces are trimmed: tabs stay, and all blanks or a null pointer give an empty QString.
  EXPECT_EQ(PtrToTrimStr("\tx\t"), QStringLiteral("\tx\t"));
  EXPECT_EQ(PtrToTrimStr("   "), QString());
  EXPECT_EQ(PtrToTrimStr(nullptr), QString());
}

// This machine's whole disks, as /sys/block lists them, are drives 0 to n - 1
// and nothing beyond; their texts come trimmed.
TEST(DriveDescriptorTest, ThisMachinesWholeDisksAreNumberedFromZero) {
  // Loop, ram and zram devices do not count as whole disks, so drives 0 up to disks.size() - 1
  // must be valid and every higher number up to 24 invalid.
  const QStringList disks = QDir(QStringLiteral("/sys/block"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .filter(QRegularExpression(QStringLiteral("^(?!loop|ram|zram)")));
  const SystemTree tree;
  for (int n = 0; n <= 24; ++n) {
    SCOPED_TRACE(n);
    const DriveDescriptor d = GetDriveDescriptor(tree, QStringLiteral("PhysicalDrive") + QString::number(n));
    EXPECT_EQ(d.Valid, n < disks.size());
    for (const QString& text : {d.Vendor, d.Product, d.Revision}) EXPECT_EQ(text, text.trimmed());
  }
}

}  // namespace
}  // namespace fendral
