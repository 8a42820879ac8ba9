/*
 * Tests DiskImage and buildPage by building pages, fragments, noise and a copied file, then
 * reading the raw bytes back by sector and checking them against the header fields, the page
 * checksum and the ground truth the image records. readAt is the shared helper: it turns a sector
 * into a byte offset at 512 bytes per sector.
 */
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "scan/page_checksum.h"
#include "sources/bytes.h"
#include "support/disk_image.h"
#include "support/test_data.h"

namespace fendral::test {
namespace {

// A failed open or short read is recorded as a test failure, but the buffer is still returned,
// zero-filled where nothing was read.
std::vector<std::uint8_t> readAt(const QString& path, std::uint64_t sector, std::size_t bytes) {
  std::vector<std::uint8_t> out(bytes);
  const int fd = ::open(path.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::pread(fd, out.data(), bytes, static_cast<off_t>(sector * 512)), static_cast<ssize_t>(bytes));
  ::close(fd);
  return out;
}

TEST(DiskImageTest, PagesCarryTheirFieldsAndAChecksumThatMatches) {
  std::vector<std::uint8_t> page(kPageBytes);
  PageHeader h;
  h.type = 2;
  h.prev = 0x0F000001;
  h.next = 7;
  h.objectId = 0x01234567;
  h.pageNumber = 0x0ABCDEF0;
  h.fileId = 3;
  buildPage(std::span<std::uint8_t, kPageBytes>(page), h);
  const std::uint8_t* p = page.data();
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(le16(p, 4), 0x200);
  EXPECT_EQ(le32(p, 8), h.prev);
  EXPECT_EQ(le32(p, 16), h.next);
  EXPECT_EQ(le32(p, 24), h.objectId);
  EXPECT_EQ(le32(p, 32), h.pageNumber);
  EXPECT_EQ(p[36], 3);
  // buildPage leaves bytes 64 to 95 zero, and the checksum in bytes 60 to 63 must still match over
  // the whole page.
  for (int k = 64; k < 96; ++k) EXPECT_EQ(p[k], 0) << k;
  EXPECT_EQ(le32(p, 60), PageChecksum(p));

  h.goodChecksum = false;
  buildPage(std::span<std::uint8_t, kPageBytes>(page), h);
  // With goodChecksum false the stored value has its lowest bit flipped, so it can never equal the
  // computed checksum.
  EXPECT_NE(le32(p, 60), PageChecksum(p));
}

TEST(DiskImageTest, FragmentsBeyond2TiBWithGapsPathAndGroundTruth) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.img");
  // (2 << 40) / 512 is 4294967296, so the start sector no longer fits in 32 bits; the added 3
  // keeps it off a multiple of 16.
  const std::uint64_t start = (2ull << 40) / 512 + 3;  // past 2 TiB, not page aligned
  DiskImage image(path, (2ull << 40) + (64u << 20));
  const PlacedFragment& f = image.putFragment(
      {.startSector = start, .firstPage = 30, .lastPage = 40, .objectId = 99, .fileId = 2,
       .missingPages = {31, 35}, .path = QStringLiteral("C:\\db\\x.mdf")});
  EXPECT_EQ(f.startSector, start);
  EXPECT_EQ(f.path, QStringLiteral("C:\\db\\x.mdf"));
  // Page 40 carries the largest previous pointer, 39; page 39 carries the largest next pointer,
  // 40. Missing pages 31 and 35 change neither.
  EXPECT_EQ(f.maxPrevPage, 39u);
  EXPECT_EQ(f.pageAtMaxNext, 39u);

  struct stat st {};
  ASSERT_EQ(::stat(path.toUtf8().constData(), &st), 0);
  // Only nine 8 KiB pages are written into an image over 2 TiB long, so the allocated blocks stay
  // far below 16 MiB.
  EXPECT_LT(st.st_blocks * 512, 16 << 20);  // sparse: only the pages take disk

  for (std::uint32_t page = 30; page <= 40; ++page) {
    SCOPED_TRACE(page);
    const auto bytes = readAt(path, start + 16 * (page - 30), kPageBytes);
    // Missing pages are never written, so their places are holes and read back as zeros.
    if (page == 31 || page == 35) {
      EXPECT_EQ(bytes, std::vector<std::uint8_t>(kPageBytes, 0));
      continue;
    }
    EXPECT_EQ(le32(bytes.data(), 32), page);
    EXPECT_EQ(le32(bytes.data(), 24), 99u);
    EXPECT_EQ(le32(bytes.data(), 60), PageChecksum(bytes.data()));
  }
  // Page 32 holds the path from unit 182 on, blanks before it.
  const auto p32 = readAt(path, start + 32, 1024);
  QString units;
  // Units are 16-bit little-endian and numbered from 1, so unit u starts at byte 2(u − 1). Units
  // 178 to 181 are blanks, the 11-character path fills 182 to 192, and 193 is a blank again.
  for (int u = 178; u <= 193; ++u) units.append(QChar(le16(p32.data(), 2 * (u - 1))));
  EXPECT_EQ(units, QStringLiteral("    C:\\db\\x.mdf "));
}

TEST(DiskImageTest, RealFileAndNoiseLandWhereAsked) {
  QTemporaryDir dir;
  const QString path = dir.filePath("mix.img");
  FENDRAL_NEED_TEST_DATA("AngularJs_CRUD_Database1.mdf");
  const QString real = test::testDataPath("AngularJs_CRUD_Database1.mdf");
  DiskImage image(path, 16 << 20);
  image.putNoise(0, 100, 5);
  const PlacedFile& placed = image.putFile(100, real);
  EXPECT_EQ(placed.bytes, 3211264u);
  // The noise promises that no sector has byte 0 equal to 1, so none of them can pass for a page.
  for (std::uint64_t s = 0; s < 100; ++s) EXPECT_NE(readAt(path, s, 1)[0], 1) << s;
  QFile f(real);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray head = f.read(8192);
  const auto copied = readAt(path, 100, 8192);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(copied.data()), 8192), head);
}

}  // namespace
}  // namespace fendral::test
