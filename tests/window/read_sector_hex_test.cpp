/*
 * Tests ReadSectorHex, which gives one 512-byte sector of a source as 1024 uppercase hex digits.
 * Chosen sectors of an image carry a mark unique to them, so a read of the wrong sector shows
 * other digits. Holes read as zeros. A sector past the end, a negative sector, a missing source or
 * an unknown drive letter also give 1024 zeros. lastError holds the reason of the last read only.
 */
#include <QByteArray>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

#include "support/disk_image.h"
#include "support/fixture_tree.h"
#include "window/dfgh.h"

namespace fendral {
namespace {

// 512 bytes that differ from sector to sector.
QByteArray mark(std::uint64_t sector) {
  QByteArray b(512, 0);
  for (int k = 0; k < 512; ++k) b[k] = static_cast<char>((sector * 131 + k * 7 + (sector >> 16)) & 0xFF);
  // A fixed first byte keeps every mark unlike the all-zero read of a hole.
  b[0] = static_cast<char>(0xA5);
  return b;
}

QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

void writeMark(test::DiskImage& image, std::uint64_t sector) {
  const QByteArray b = mark(sector);
  image.writeAt(sector, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(b.constData()), 512));
}

class ReadSectorHexTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  dfgh w{Variant::Sector2026Wide};
};

TEST_F(ReadSectorHexTest, SectorsOnBothSidesOfEvery2GiBStepOfASparse7GiBImage) {
  const QString path = dir.filePath("seven.img");
  // 4194304 sectors are 2 GiB, so the marks sit at 0, at 2 GiB and the sector before it, at 4 GiB,
  // at 6 GiB, and on 14680063, the last sector of 7 GiB (7 * 2^21 = 14680064 sectors).
  const std::uint64_t marked[] = {0, 4194303, 4194304, 8388608, 12582912, 14680063};
  {
    test::DiskImage image(path, 7ull << 30);
    for (std::uint64_t s : marked) writeMark(image, s);
  }
  for (std::uint64_t s : marked) {
    SCOPED_TRACE(s);
    // The sector is passed as a double, and sectors this large must still land on the exact one.
    const QString text = w.ReadSectorHex(path, static_cast<double>(s));
    ASSERT_EQ(text.size(), 1024);
    EXPECT_EQ(text, hexOf(mark(s)));
  }
  // Neighbours are holes: a seek one sector off would show a mark here.
  for (double s : {1.0, 4194302.0, 4194305.0, 8388607.0, 8388609.0, 12582911.0}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(w.ReadSectorHex(path, s), QString(1024, QLatin1Char('0')));
  }
  // A fractional sector goes to the nearest: 8388607.7 reads 8388608, not 8388607.
  EXPECT_EQ(w.ReadSectorHex(path, 8388607.7), hexOf(mark(8388608)));
  // Past the end: nothing read.
  EXPECT_EQ(w.ReadSectorHex(path, 14680064), QString(1024, QLatin1Char('0')));
}

// Negative sectors are not read: zeros, and the reason in lastError, never the
// start of the source or the sector at byte 2^31 where the moves would end.
TEST_F(ReadSectorHexTest, NegativeSectorsAreNotRead) {
  const QString path = dir.filePath("marked.img");
  {
    // The image holds 4194312 sectors, so both sector 0 and sector 4194304, at byte 2^31, exist
    // and are marked.
    test::DiskImage image(path, (4194304 + 8) * 512ull);
    writeMark(image, 0);
    writeMark(image, 4194304);
  }
  // -0.5 is refused, while -0.0 below still reads sector 0.
  for (const double s : {-0.5, -1.0, -4194304.0, -5000000.0, -8388608.0, -2147483648.0, -1e300}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(w.ReadSectorHex(path, s), QString(1024, QLatin1Char('0')));
    EXPECT_TRUE(w.disk.lastError().contains("before the start")) << w.disk.lastError().toStdString();
  }
  EXPECT_EQ(w.ReadSectorHex(path, -0.0), hexOf(mark(0)));
  // A read that succeeds leaves lastError empty.
  EXPECT_EQ(w.disk.lastError(), QString());
}

TEST_F(ReadSectorHexTest, LastSectorOfAnImageThatEnds100BytesIntoIt) {
  const QString path = dir.filePath("short.img");
  QByteArray content = mark(0) + mark(1) + mark(2).left(100);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  const QString text = w.ReadSectorHex(path, 2);
  // The 100 bytes there give 200 digits. The missing 412 bytes are padded as 824 zeros, making
  // 1024 in all.
  EXPECT_EQ(text, hexOf(mark(2).left(100)) + QString(824, QLatin1Char('0')));
}

TEST_F(ReadSectorHexTest, MissingSourceGivesZerosAndSaysWhy) {
  const QString path = dir.filePath("no such.img");
  EXPECT_EQ(w.ReadSectorHex(path, 0), QString(1024, QLatin1Char('0')));
  // A failed open leaves hDisk at -1.
  EXPECT_EQ(w.disk.hDisk, -1);
  EXPECT_TRUE(w.disk.lastError().startsWith(path)) << w.disk.lastError().toStdString();

  // The reason is that of the last read only: a good read after it clears it.
  const QString good = dir.filePath("good.img");
  { test::DiskImage(good, 4096); }
  w.ReadSectorHex(good, 0);
  EXPECT_EQ(w.disk.lastError(), QString());
}

TEST_F(ReadSectorHexTest, LeavesACallersHandleOpenButUnnamed) {
  const QString path = dir.filePath("a.img");
  { test::DiskImage(path, 4096); }
  // This open stands for a scan that holds its own handle on the same file.
  ASSERT_TRUE(w.disk.OpenDisk(QStringLiteral("\\\\.\\") + path));
  const int scanHandle = w.disk.hDisk;
  w.ReadSectorHex(path, 0);
  EXPECT_NE(w.disk.hDisk, scanHandle);
  // ReadSectorHex opens and closes its own handle and leaves hDisk on that closed one. CloseDisk
  // then fails, and the caller's descriptor is the only one still open.
  EXPECT_FALSE(w.disk.CloseDisk());  // names the closed handle of the read
  EXPECT_EQ(w.disk.openDescriptors(), std::vector<int>{scanHandle});
}

TEST(ReadSectorHexSourcesTest, DriveLettersAndPhysicalDrivesOfATree) {
  test::FixtureTree fx;
  fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"), 1 << 20);
  fx.addDisk(QStringLiteral("sda"), 2048, QStringLiteral("ATA"), QStringLiteral("Disk"), QStringLiteral("1"));
  {
    test::DiskImage volume(fx.path(QStringLiteral("/dev/sda1")), 1 << 20);
    writeMark(volume, 0);
    test::DiskImage disk(fx.path(QStringLiteral("/dev/sda")), 2048 * 512);
    writeMark(disk, 1);
  }
  // The state is built after the image files are written and closed.
  dfgh w(Variant::Sector2026Wide, fx.tree());
  // In this tree the volume mounted at "/" reads as drive C: and sda reads as PhysicalDrive0.
  EXPECT_EQ(w.ReadSectorHex(QStringLiteral("C:"), 0), hexOf(mark(0)));
  EXPECT_EQ(w.ReadSectorHex(QStringLiteral("\\\\.\\PhysicalDrive0"), 1), hexOf(mark(1)));
  // E: names nothing in the tree, so the read gives zeros.
  EXPECT_EQ(w.ReadSectorHex(QStringLiteral("E:"), 0), QString(1024, QLatin1Char('0')));
}

}  // namespace
}  // namespace fendral
