/*
 * Tests the layer that opens a source named after a "\\.\" prefix (an image path, a volume letter
 * or a numbered physical drive reached through a SystemTree), reads it without write access, moves
 * by sectors and bytes and reports geometry. Each test makes files in a temporary folder and opens
 * them through a DiskAccess bound either to this machine's SystemTree or to a fixture tree. The
 * public hDisk names the handle in use, while openDescriptors lists every descriptor the layer
 * opened and still owns; these stay open until CloseDisk or the layer's destruction. Steps go
 * open, seek, read, close, and after a failed open each later step fails.
 */
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "sources/disk_access.h"
#include "sources/posix/system_tree.h"
#include "support/disk_image.h"
#include "support/fixture_tree.h"

namespace fendral {
namespace {

// Every source name starts with this prefix; after it comes a file path, a letter such as "C:" or
// "PhysicalDrive" with a number.
const QString kPrefix = QStringLiteral("\\\\.\\");

// F_GETFD returns -1 for a number that names no open file, so this asks about a descriptor without
// reading from or closing it.
bool isOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Root may open anything for writing: what matters is how this layer opened it.
void expectAllReadOnly(const DiskAccess& d) {
  // Both the access mode and close-on-exec are checked for each descriptor the layer owns, so none
  // is writable and none passes across an exec.
  for (int fd : d.openDescriptors()) {
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_ACCMODE, O_RDONLY) << "descriptor " << fd;
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
  }
}

// The fixture's tree is this machine's own; tests that need known disks build a FixtureTree
// instead. dir and the files in it go away with the fixture.
class DiskAccessTest : public ::testing::Test {
 protected:
  // QFile closes when f leaves scope, so the bytes are in the file before the path is opened
  // again; a failed open is only an EXPECT, and the later OpenDisk then fails.
  QString makeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Byte k holds k * 7 + 3 cut to eight bits, so k = 37 gives 262, stored as 6; a read from the
  // wrong offset then shows up as different bytes.
  static QByteArray counting(int size) {
    QByteArray b(size, 0);
    for (int k = 0; k < size; ++k) b[k] = static_cast<char>(k * 7 + 3);
    return b;
  }

  QTemporaryDir dir;
  SystemTree tree;
};

TEST_F(DiskAccessTest, MissingSourceLeavesMinusOneAndEveryLaterStepFails) {
  DiskAccess d(tree);
  const QString path = dir.filePath("missing.img");
  EXPECT_FALSE(d.OpenDisk(kPrefix + path));
  // A failed open sets hDisk to -1 instead of keeping an earlier value.
  EXPECT_EQ(d.hDisk, -1);
  EXPECT_TRUE(d.lastError().startsWith(path)) << d.lastError().toStdString();

  std::vector<std::uint8_t> buffer(512, 0);
  // got starts at 99 so the check below proves the failed read resets it to 0; the buffer stays
  // all zero, so nothing was written into it.
  std::int32_t got = 99;
  d.SeekToSector(3);
  EXPECT_FALSE(d.ReadBytes(512, buffer.data(), got));
  EXPECT_EQ(got, 0);
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(512, 0));
  EXPECT_FALSE(d.GetDiskGeometry());
  EXPECT_FALSE(d.CloseDisk());
  // With nothing open the position reads -1.
  EXPECT_EQ(d.position(), -1);
}

// A second open keeps the first descriptor open and owned while hDisk moves to the new one.
TEST_F(DiskAccessTest, SecondOpenLeavesTheFirstOpenAndUnnamedUntilTheLayerGoes) {
  const QString a = makeFile("a.img", counting(2048));
  const QString b = makeFile("b.img", counting(1024));
  int first = -1;
  {
    DiskAccess d(tree);
    ASSERT_TRUE(d.OpenDisk(kPrefix + a));
    first = d.hDisk;
    ASSERT_TRUE(d.OpenDisk(kPrefix + b));
    const int second = d.hDisk;
    EXPECT_NE(first, second);
    // openDescriptors is in ascending order, not open order, hence the min and max.
    EXPECT_EQ(d.openDescriptors(), (std::vector<int>{std::min(first, second), std::max(first, second)}));

    // CloseDisk closes only what hDisk names and leaves the number in hDisk; a second call on that
    // number fails because the layer no longer owns it.
    EXPECT_TRUE(d.CloseDisk());
    EXPECT_EQ(d.hDisk, second);  // the value stays
    EXPECT_FALSE(d.CloseDisk());
    EXPECT_EQ(d.openDescriptors(), std::vector<int>{first});
    EXPECT_TRUE(isOpenDescriptor(first));

    // The unnamed handle still works when a caller names it again.
    d.hDisk = first;
    std::vector<std::uint8_t> buffer(4);
    std::int32_t got = 0;
    EXPECT_TRUE(d.ReadBytes(4, buffer.data(), got));
    EXPECT_EQ(got, 4);
  }
  // The first descriptor, which CloseDisk never reached, was closed when d left the scope above.
  EXPECT_FALSE(isOpenDescriptor(first));
}

// A fresh layer's hDisk is 0, which is stdin, and a descriptor the test opened itself is put in
// hDisk later; CloseDisk must fail for both and leave them open.
TEST_F(DiskAccessTest, NeverClosesADescriptorItDidNotOpen) {
  const bool stdinOpen = isOpenDescriptor(0);
  DiskAccess d(tree);
  EXPECT_EQ(d.hDisk, 0);
  EXPECT_FALSE(d.CloseDisk());
  EXPECT_EQ(isOpenDescriptor(0), stdinOpen);

  const QString a = makeFile("a.img", counting(512));
  const int foreign = ::open(a.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(foreign, 0);
  d.hDisk = foreign;
  EXPECT_FALSE(d.CloseDisk());
  EXPECT_TRUE(isOpenDescriptor(foreign));
  ::close(foreign);
}

// Mode 0444 makes any open for writing fail for a normal user; the fixture supplies one volume and
// one disk, which "C:" and "PhysicalDrive0" reach.
TEST_F(DiskAccessTest, ReadOnlyImageOpensAndReadsAndNothingIsOpenForWriting) {
  const QByteArray content = counting(4096);
  const QString path = makeFile("ro.img", content);
  ASSERT_EQ(::chmod(path.toUtf8().constData(), 0444), 0);

  test::FixtureTree fx;
  fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"));
  fx.addDisk(QStringLiteral("sda"), 2048, QStringLiteral("ATA"), QStringLiteral("Disk"), QStringLiteral("1"));
  const SystemTree fixture = fx.tree();
  DiskAccess d(fixture);
  // Each open keeps the one before, so three descriptors are owned afterwards; only the image's
  // content is known here, so only its sector 1 (bytes 512 to 1023) is compared.
  for (const QString& source : {kPrefix + path, kPrefix + QStringLiteral("C:"), kPrefix + QStringLiteral("PhysicalDrive0")}) {
    ASSERT_TRUE(d.OpenDisk(source)) << d.lastError().toStdString();
    d.SeekToSector(1);
    std::vector<std::uint8_t> buffer(512);
    std::int32_t got = 0;
    EXPECT_TRUE(d.ReadBytes(512, buffer.data(), got));
    EXPECT_EQ(got, 512);
    if (source.endsWith(QStringLiteral("ro.img"))) {
      EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), 512), content.mid(512, 512));
    }
  }
  EXPECT_EQ(d.openDescriptors().size(), 3u);
  expectAllReadOnly(d);

  // Writes never reach the source.
  ASSERT_TRUE(d.OpenDisk(kPrefix + path));
  std::vector<std::uint8_t> junk(512, 0xAB);
  // Every writing or volume-changing call reports failure, and the file read back through QFile
  // still holds the original bytes.
  EXPECT_FALSE(d.WriteDisk(0, 0, junk.data()));
  EXPECT_FALSE(d.LockVolume());
  EXPECT_FALSE(d.UnlockVolume());
  EXPECT_FALSE(d.DismountVolume());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), content);
}

// The image holds two sectors and 100 bytes, so a 512-byte read from sector 2 (byte 1024) succeeds
// with 100 bytes, bytes 100 to 511 keep their 0xEE fill, and the position ends at 1024 + 100 =
// 1124.
TEST_F(DiskAccessTest, ShortReadAtTheEndKeepsTheRestOfTheBuffer) {
  const QString path = makeFile("short.img", counting(2 * 512 + 100));
  DiskAccess d(tree);
  ASSERT_TRUE(d.OpenDisk(kPrefix + path));
  d.SeekToSector(2);
  std::vector<std::uint8_t> buffer(512, 0xEE);
  std::int32_t got = 0;
  EXPECT_TRUE(d.ReadBytes(512, buffer.data(), got));
  EXPECT_EQ(got, 100);
  // The same counting pattern that was written, from byte 1024 on.
  const QByteArray expected = counting(1124).mid(1024);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), 100), expected);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin() + 100, buffer.end()), std::vector<std::uint8_t>(412, 0xEE));
  EXPECT_EQ(d.position(), 1124);

  // At the end and far past it: success, nothing delivered.
  EXPECT_TRUE(d.ReadBytes(512, buffer.data(), got));
  EXPECT_EQ(got, 0);
  // Sector 1e12 lies far past the 1124-byte end; the seek's result is not checked, and the read
  // there still succeeds with nothing delivered.
  d.SeekToSector(1e12);
  EXPECT_TRUE(d.ReadBytes(512, buffer.data(), got));
  EXPECT_EQ(got, 0);
}

// The listers' relative move: from wherever the last read left the handle, also past the end.
TEST_F(DiskAccessTest, MoveForwardCountsFromWhereTheReadEnded) {
  // The first 512-byte read leaves the position at 512, so a move of 3584 lands on 4096; the next
  // read gets the last 100 bytes and ends at 4196, and a further move past the end still succeeds,
  // to 4196 + 3584.
  const QString path = makeFile("move.img", counting(4096 + 100));
  DiskAccess d(tree);
  ASSERT_TRUE(d.OpenDisk(kPrefix + path));
  std::vector<std::uint8_t> buffer(512, 0);
  std::int32_t got = 0;
  d.ReadBytes(512, buffer.data(), got);
  EXPECT_TRUE(d.MoveForward(3584));
  EXPECT_EQ(d.position(), 4096);
  d.ReadBytes(512, buffer.data(), got);
  EXPECT_EQ(got, 100);
  EXPECT_TRUE(d.MoveForward(3584));
  EXPECT_EQ(d.position(), 4196 + 3584);
  EXPECT_TRUE(d.CloseDisk());
  // Once the source is closed, MoveForward fails.
  EXPECT_FALSE(d.MoveForward(512));
}

// A folder and a FIFO are both refused and leave no owned descriptor; opening a FIFO for reading
// blocks until a writer appears, so a hang here would mean the layer opened it.
TEST_F(DiskAccessTest, RefusesFoldersAndFifosWithoutHanging) {
  DiskAccess d(tree);
  EXPECT_FALSE(d.OpenDisk(kPrefix + dir.path()));
  EXPECT_EQ(d.hDisk, -1);
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
  EXPECT_FALSE(d.OpenDisk(kPrefix + fifo));
  EXPECT_TRUE(d.openDescriptors().empty());
}

// Opening a device may act on it (a tape rewinds, a watchdog starts): what is
// neither a file nor a block device is refused without being opened.
TEST_F(DiskAccessTest, NeverOpensWhatIsNeitherAFileNorABlockDevice) {
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
  // The watch reports any open of the FIFO; the watcher does not block, so read returns -1 when no
  // event came, proving the type was judged without opening the file.
  const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watcher, 0);
  ASSERT_GE(::inotify_add_watch(watcher, fifo.toUtf8().constData(), IN_OPEN), 0);
  DiskAccess d(tree);
  EXPECT_FALSE(d.OpenDisk(kPrefix + fifo));
  EXPECT_TRUE(d.lastError().startsWith(fifo)) << d.lastError().toStdString();
  char events[4096];
  EXPECT_EQ(::read(watcher, events, sizeof events), -1) << "the FIFO was opened";
  ::close(watcher);
}

// The fixture disk has 2097152 sectors; cylinders times tracks times sectors per track must give
// that count exactly, sectors are 512 bytes, and BufferSize is one track's bytes.
TEST_F(DiskAccessTest, GeometryOnlyForDrivesAndAnImageKeepsTheLastOne) {
  test::FixtureTree fx;
  fx.addDisk(QStringLiteral("sda"), 2097152, QStringLiteral("ATA"), QStringLiteral("Disk"), QStringLiteral("1"));
  const SystemTree fixture = fx.tree();
  DiskAccess d(fixture);
  ASSERT_TRUE(d.OpenDisk(QStringLiteral("\\\\.\\PhysicalDrive0")));
  ASSERT_TRUE(d.GetDiskGeometry());
  const DISK_GEOMETRY g = d.DiskGeometry;
  EXPECT_EQ(g.Cylinders * g.TracksPerCylinder * g.SectorsPerTrack, 2097152);
  EXPECT_EQ(g.BytesPerSector, 512);
  EXPECT_EQ(d.BufferSize, 512 * g.SectorsPerTrack);
  d.CloseDisk();

  // An image has no geometry: the call fails and DiskGeometry and BufferSize keep what the drive
  // opened before left in them.
  ASSERT_TRUE(d.OpenDisk(kPrefix + makeFile("img.img", counting(1 << 20))));
  EXPECT_FALSE(d.GetDiskGeometry());
  EXPECT_EQ(d.DiskGeometry.Cylinders, g.Cylinders);
  EXPECT_EQ(d.DiskGeometry.TracksPerCylinder, g.TracksPerCylinder);
  EXPECT_EQ(d.DiskGeometry.SectorsPerTrack, g.SectorsPerTrack);
  EXPECT_EQ(d.BufferSize, 512 * g.SectorsPerTrack);
}

struct SeekCase {
  double sector;
  std::int64_t position;  // after the move from byte 0
};

TEST_F(DiskAccessTest, SeekToSectorEndsWhereTheBlockSplitPutsIt) {
  const SeekCase cases[] = {
      {0, 0},
      {1, 512},
      {4194303, 2147483136},           // one absolute move
      {4194304, 2147483648},           // three moves
      {8388608, 4294967296},           // high part 1, low part 0
      {12582912, 6442450944},          // three moves with high part 1
      {8388607.7, 4294967296},         // rounds up into the next block
      {8388607.4, 4294966784},
      {0.5, 512},                      // halves go up
      {4194303.6, 2147483648},
      {9007199254740992.0, std::int64_t{1} << 62},  // 2^53 sectors
      {-1, 0},                         // negative: no move at all
      {-5000000, 0},
      {-8388608, 0},
      {18014398509481984.0, 0},        // 2^54: the block number does not fit 32 bits
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  const QString path = makeFile("seek.img", counting(4096));
  for (const SeekCase& c : cases) {
    // A new layer for each case, so every seek starts from byte 0.
    DiskAccess d(tree);
    ASSERT_TRUE(d.OpenDisk(kPrefix + path));
    d.SeekToSector(c.sector);
    EXPECT_EQ(d.position(), c.position) << "sector " << c.sector;
  }
}

// Sector 100 is byte 51200; clearError empties the error first, so the text seen afterwards comes
// from the refused negative seek, which leaves the position as it was.
TEST_F(DiskAccessTest, FailedSeekLeavesTheEarlierPosition) {
  DiskAccess d(tree);
  ASSERT_TRUE(d.OpenDisk(kPrefix + makeFile("seek.img", counting(4096))));
  d.SeekToSector(100);
  d.clearError();
  d.SeekToSector(-5000000);
  EXPECT_EQ(d.position(), 51200);
  EXPECT_FALSE(d.lastError().isEmpty());
}

// A negative sector is not reached: no move (the block split would end at the
// start of the source or at byte 2^31, and -0.5 would round to sector 0), and
// the reason says so.
TEST_F(DiskAccessTest, NegativeSectorsMoveNothing) {
  // -2^22 would take the three moves.
  const double sectors[] = {-0.5,     -1e-300,       -1,     -4194304, -5000000,
                            -8388608, -2147483648.0, -1e300, -std::numeric_limits<double>::infinity()};
  const QString path = makeFile("seek.img", counting(4096));
  // Each value below zero, down to minus infinity, is refused with a reason naming the path and
  // the sector, and the position stays at sector 3, byte 1536.
  for (const double s : sectors) {
    SCOPED_TRACE(s);
    DiskAccess d(tree);
    ASSERT_TRUE(d.OpenDisk(kPrefix + path));
    ASSERT_TRUE(d.SeekToSector(3));
    EXPECT_FALSE(d.SeekToSector(s));
    EXPECT_EQ(d.position(), 1536);
    EXPECT_TRUE(d.lastError().startsWith(path + ": sector -")) << d.lastError().toStdString();
    EXPECT_TRUE(d.lastError().endsWith("lies before the start of the source: not read")) << d.lastError().toStdString();
  }
  // -0 is sector 0.
  DiskAccess d(tree);
  ASSERT_TRUE(d.OpenDisk(kPrefix + path));
  ASSERT_TRUE(d.SeekToSector(3));
  // Unlike -1e-300, -0.0 is taken as sector 0 and the seek succeeds.
  EXPECT_TRUE(d.SeekToSector(-0.0));
  EXPECT_EQ(d.position(), 0);
}

// The block-device road on this machine, when there is a disk this user may open.
TEST_F(DiskAccessTest, GeometryOfARealDiskCountsItsSectors) {
  // Skipped when this machine lists no whole disk or this user may not open drive 0, which is
  // expected to be disks[0].
  const QStringList disks = tree.wholeDisks();
  if (disks.isEmpty()) GTEST_SKIP() << "no whole disk here";
  DiskAccess d(tree);
  if (!d.OpenDisk(QStringLiteral("\\\\.\\PhysicalDrive0"))) GTEST_SKIP() << d.lastError().toStdString();
  expectAllReadOnly(d);
  ASSERT_TRUE(d.GetDiskGeometry());
  // The size attribute counts 512-byte units, so the geometry's product must equal it exactly.
  const auto size = tree.diskAttribute(disks[0], QStringLiteral("size"));  // in 512-byte units
  ASSERT_TRUE(size);
  const DISK_GEOMETRY& g = d.DiskGeometry;
  EXPECT_EQ(g.Cylinders * g.TracksPerCylinder * g.SectorsPerTrack, size->toLongLong());
  std::vector<std::uint8_t> sector(512);
  std::int32_t got = 0;
  // No seek came before, so this reads the disk's first sector.
  EXPECT_TRUE(d.ReadBytes(512, sector.data(), got));
  EXPECT_EQ(got, 512);
}

}  // namespace
}  // namespace fendral
