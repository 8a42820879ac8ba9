/*
 * Tests SystemTree on a FixtureTree that SetUp fills with mount lines, device files and disk
 * entries, then once on the real machine. Mounts of block devices get drive letters from C:, and
 * virtual disks are left out of the whole-disk list. Windows-style device paths resolve to files
 * below the fixture root, and volume sizes come from statvfs at the mount point. driveRootFolder
 * and driveFilePath are tested through environment variables alone.
 */
#include <QDir>

#include <sys/statvfs.h>

#include <iostream>

#include <gtest/gtest.h>

#include "sources/posix/drive_roots.h"
#include "sources/posix/system_tree.h"
#include "support/fixture_tree.h"

namespace fendral {
namespace {

// The file system's total size is its block count times its fragment size, as statvfs reports
// them; the expected values for volumeTotalBytes come from here.
std::uint64_t statvfsBytes(const QString& folder) {
  struct statvfs fs {};
  EXPECT_EQ(::statvfs(folder.toUtf8().constData(), &fs), 0);
  return static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
}

class SystemTreeTest : public ::testing::Test {
 protected:
  // Some mounts here get no letter: proc and tmpfs have no block device, /dev/gone has no device
  // file, and /srv/bind mounts /dev/sda1 a second time. The \040 in the last mount line is the
  // blank in "/media/my stick".
  void SetUp() override {
    fx.addMountLine(QStringLiteral("proc /proc proc rw,nosuid 0 0"));
    fx.addVolume(QStringLiteral("/dev/sdb1"), QStringLiteral("/data"));
    fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"));
    fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/srv/bind"));  // the same device again
    fx.addMountLine(QStringLiteral("tmpfs /tmp tmpfs rw 0 0"));
    fx.addMountLine(QStringLiteral("/dev/gone /gone ext4 rw 0 0"));  // no device file
    fx.addVolume(QStringLiteral("/dev/sdc1"), QStringLiteral("/media/stick"));
    fx.addMountLine(QStringLiteral("/dev/sdc2 /media/my\\040stick vfat rw 0 0"));  // a blank in the mount point
    fx.writeText(QStringLiteral("/dev/sdc2"), QStringLiteral("device"));
    QDir().mkpath(fx.path(QStringLiteral("/media/my stick")));

    // The disks are added out of name order. loop0, zram0 and dm-0, which has only a size file,
    // must stay out of wholeDisks.
    fx.addDisk(QStringLiteral("sdb"), 2048, QStringLiteral("ATA"), QStringLiteral("Second"), QStringLiteral("2"));
    fx.addDisk(QStringLiteral("sda"), 4096, QStringLiteral("ATA"), QStringLiteral("First"), QStringLiteral("1"));
    fx.addDisk(QStringLiteral("loop0"), 16, QString(), QString(), QString());
    fx.addDisk(QStringLiteral("zram0"), 16, QString(), QString(), QString());
    fx.writeText(QStringLiteral("/sys/block/dm-0/size"), QStringLiteral("16"));  // a mapping: no device folder
  }
  test::FixtureTree fx;
};

TEST_F(SystemTreeTest, OneLetterPerBlockDeviceRootFirst) {
  const auto drives = fx.tree().logicalDrives();
  ASSERT_EQ(drives.size(), 4u);
  // The root mount is C:, and the other three devices follow in the order listed here; the second
  // mount of /dev/sda1 takes no letter.
  const char* expected[][3] = {{"C:", "/dev/sda1", "/"},
                               {"D:", "/dev/sdb1", "/data"},
                               {"E:", "/dev/sdc1", "/media/stick"},
                               {"F:", "/dev/sdc2", "/media/my stick"}};
  for (std::size_t k = 0; k < drives.size(); ++k) {
    EXPECT_EQ(drives[k].letter, QLatin1String(expected[k][0]));
    EXPECT_EQ(drives[k].device, QLatin1String(expected[k][1]));
    EXPECT_EQ(drives[k].mountPoint, QLatin1String(expected[k][2]));
  }
}

TEST_F(SystemTreeTest, WholeDisksInNameOrderWithoutVirtualDevices) {
  EXPECT_EQ(fx.tree().wholeDisks(), (QStringList{QStringLiteral("sda"), QStringLiteral("sdb")}));
}

TEST_F(SystemTreeTest, PathTextsResolveToDevicesOrImages) {
  struct Case {
    const char* text;
    const char* file;  // below the root when it starts with "@", empty for no source
    bool device;
  };
  // Drive letters match in either case. PhysicalDriveN takes entry N of wholeDisks, so 0 is sda; a
  // leading zero, a missing or negative number, or a number past the list fails. Any other text
  // after the prefix is taken as a file path.
  const Case cases[] = {
      {"\\\\.\\C:", "@/dev/sda1", true},
      {"\\\\.\\d:", "@/dev/sdb1", true},
      {"\\\\.\\G:", "", false},
      {"\\\\.\\A:", "", false},
      {"\\\\.\\PhysicalDrive0", "@/dev/sda", true},
      {"\\\\.\\\\\\.\\PhysicalDrive1", "@/dev/sdb", true},  // the prefix twice, as the readers form it
      {"\\\\.\\PHYSICALDRIVE1", "@/dev/sdb", true},
      {"\\\\.\\PhysicalDrive2", "", false},
      {"\\\\.\\PhysicalDrive01", "", false},
      {"\\\\.\\PhysicalDrive", "", false},
      {"\\\\.\\PhysicalDrive-1", "", false},
      {"\\\\.\\/tmp/x.img", "/tmp/x.img", false},
      {"\\\\.\\C:\\x.img", "C:\\x.img", false},
      {"/tmp/y.img", "/tmp/y.img", false},
  };
  const SystemTree tree = fx.tree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString why;
    // On failure resolve fills why, and every failing case expects a reason there.
    const auto r = tree.resolve(QString::fromUtf8(c.text), &why);
    QString file = QString::fromUtf8(c.file);
    if (file.isEmpty()) {
      EXPECT_FALSE(r);
      EXPECT_FALSE(why.isEmpty());
      continue;
    }
    // A leading "@" marks a path below the fixture root, which fx.path makes absolute.
    if (file.startsWith(QLatin1Char('@'))) file = fx.path(file.mid(1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->file, file);
    EXPECT_EQ(r->device, c.device);
  }
}

TEST_F(SystemTreeTest, VolumeSizeIsThatOfTheFileSystemAtItsMountPoint) {
  const SystemTree tree = fx.tree();
  // A letter is taken with or without its backslash and in either case; an unknown letter, or text
  // that is no letter and colon, gives no value.
  EXPECT_EQ(tree.volumeTotalBytes(QStringLiteral("C:")), statvfsBytes(fx.path(QStringLiteral("/"))));
  EXPECT_EQ(tree.volumeTotalBytes(QStringLiteral("d:\\")), statvfsBytes(fx.path(QStringLiteral("/data"))));
  EXPECT_FALSE(tree.volumeTotalBytes(QStringLiteral("Z:")));
  EXPECT_FALSE(tree.volumeTotalBytes(QStringLiteral("CD")));
}

// An empty FENDRAL_DRIVE_D counts as unset, so D: maps to the home folder, and "::" gives the
// empty text. driveFilePath turns the backslashes below the root into slashes and leaves a path
// without a drive as it is.
TEST(DriveRootsTest, EnvironmentNamesTheFolderElseHome) {
  const QString c = QDir::tempPath() + QStringLiteral("/fendral-c");
  qputenv("FENDRAL_DRIVE_C", c.toUtf8());
  qputenv("FENDRAL_DRIVE_D", "");
  EXPECT_EQ(driveRootFolder(QStringLiteral("C:\\")), c);
  EXPECT_EQ(driveRootFolder(QStringLiteral("c")), c);
  EXPECT_EQ(driveRootFolder(QStringLiteral("d:\\")), QDir::homePath());
  EXPECT_EQ(driveRootFolder(QStringLiteral("::")), QString());
  EXPECT_EQ(driveFilePath(QStringLiteral("C:\\Morvath1.txt")), c + QStringLiteral("/Morvath1.txt"));
  EXPECT_EQ(driveFilePath(QStringLiteral("d:\\sub\\1.txt")), QDir::homePath() + QStringLiteral("/sub/1.txt"));
  EXPECT_EQ(driveFilePath(QStringLiteral("relative.txt")), QStringLiteral("relative.txt"));
  qunsetenv("FENDRAL_DRIVE_C");
  qunsetenv("FENDRAL_DRIVE_D");
}

// The lists of this machine: printed for a look, checked only for their form.
TEST(RealSystemTreeTest, ListsThisMachine) {
  // The real tree differs from machine to machine, so only the form is checked: letters run from
  // C: without a gap, and no loop or zram disk is listed.
  const SystemTree tree;
  const auto drives = tree.logicalDrives();
  char letter = 'C';
  for (const LogicalDrive& d : drives) {
    std::cout << d.letter.toStdString() << " " << d.device.toStdString() << " on " << d.mountPoint.toStdString()
              << " " << tree.volumeTotalBytes(d.letter).value_or(0) << " bytes\n";
    EXPECT_EQ(d.letter, QString(QLatin1Char(letter++)) + QLatin1Char(':'));
  }
  const QStringList disks = tree.wholeDisks();
  for (int n = 0; n < disks.size(); ++n) {
    std::cout << "PhysicalDrive" << n << " " << disks[n].toStdString() << "\n";
    EXPECT_FALSE(disks[n].startsWith(QLatin1String("loop")) || disks[n].startsWith(QLatin1String("zram")));
  }
}

}  // namespace
}  // namespace fendral
