#include "report/page32_reader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

#include "sources/posix/system_tree.h"
#include "support/disk_image.h"
#include "support/failing_sectors.h"

namespace fendral {
namespace {

// Sectors 0 and 4,194,304 (byte 2^31) marked: where the moves of a negative
// sector would end.
class Page32ReaderTest : public ::testing::Test {
 protected:
  Page32ReaderTest() : image(folder.filePath("disk.img"), (4194304 + 8) * 512ull) {
    std::array<std::uint8_t, kSectorBytes> mark{};
    mark.fill(0xA5);
    image.writeAt(0, mark);
    image.writeAt(4194304, mark);
  }

  QTemporaryDir folder;
  test::DiskImage image;
  SystemTree tree;
};

// A report's reads at a negative sector deliver nothing and count as failed
// reads with their reason, which the status box shows.
TEST_F(Page32ReaderTest, NegativeSectorsAreNotRead) {
  Page32Reader reader(tree, image.path(), Variant::Sector2026Wide);
  const double sectors[] = {-0.5, -1, -4194304, -5000000, -8388608, -2147483648.0, -1e300};
  for (const double s : sectors) {
    SCOPED_TRACE(s);
    std::array<std::uint8_t, 2 * kSectorBytes> bytes;
    bytes.fill(0xEE);
    QString why;
    EXPECT_EQ(reader.readAt(s, bytes, why), 0u);
    EXPECT_EQ(bytes[0], 0xEE);  // left as it was
    EXPECT_TRUE(why.contains("before the start")) << why.toStdString();
    EXPECT_EQ(readSector(reader, s)[0], 0);
  }
  EXPECT_EQ(reader.failedReads(), 2 * static_cast<std::int64_t>(std::size(sectors)));
  EXPECT_TRUE(reader.firstFailure().startsWith(image.path() + ": sector -0.5")) << reader.firstFailure().toStdString();
  // The reader goes on reading where it may.
  EXPECT_EQ(readSector(reader, 0)[0], 0xA5);
  EXPECT_EQ(reader.failedReads(), 2 * static_cast<std::int64_t>(std::size(sectors)));
  EXPECT_TRUE(reader.unreadable().empty());
}

// A page of a fragment with one bad sector is read whole but for that sector:
// its header and link pointers can still be examined.
TEST_F(Page32ReaderTest, APageIsReadAroundItsBadSector) {
  std::array<std::uint8_t, 16 * kSectorBytes> written{};
  for (std::size_t k = 0; k < written.size(); ++k) written[k] = static_cast<std::uint8_t>(1 + k / kSectorBytes);
  image.writeAt(64, written);
  const SystemTree failing = test::FailingSectors({{67, 68}}).tree();
  Page32Reader reader(failing, image.path(), Variant::Sector2026Wide);
  std::array<std::uint8_t, 16 * kSectorBytes> page{};
  QString why;
  EXPECT_EQ(reader.readAt(64, page, why), page.size());
  EXPECT_TRUE(why.contains(QStringLiteral("at byte 34304"))) << why.toStdString();
  for (std::size_t k = 0; k < page.size(); ++k)
    ASSERT_EQ(page[k], k / kSectorBytes == 3 ? 0 : written[k]) << "byte " << k;
}

// A bad stretch under many pages: the failed reads are those the system
// failed, not the pages that lie on it, and its sectors are kept once the
// source is closed. A sector found unreadable is not read again.
TEST_F(Page32ReaderTest, FailedReadsAreThoseTheSystemFailedAndTheirSectorsAreKept) {
  constexpr std::int64_t kBadFrom = 1000, kBadTo = 3000;
  const test::FailingSectors device({{kBadFrom, kBadTo}});
  const SystemTree failing = device.tree();
  Page32Reader reader(failing, image.path(), Variant::Sector2026Wide);
  std::array<std::uint8_t, 16 * kSectorBytes> page{};
  QString why;
  for (double s = 0; s < 4000; s += 16) reader.readAt(s, page, why);
  readSector(reader, kBadFrom);
  EXPECT_EQ(reader.failedReads(), device.failedReads());
  EXPECT_LT(reader.failedReads(), (kBadTo - kBadFrom) / 16);
  reader.close();
  EXPECT_EQ(reader.failedReads(), device.failedReads());
  // Skipped sectors count too: the last skip may run on past the stretch.
  const std::vector<SectorRange> lost = reader.unreadable().ranges();
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].first, kBadFrom);
  EXPECT_GE(lost[0].end, kBadTo);
  ReadFaults faults;
  faults.add(reader);
  EXPECT_EQ(faults.count, device.failedReads());
  EXPECT_EQ(faults.sectors.ranges(), reader.unreadable().ranges());
  EXPECT_TRUE(faults.first.contains(QStringLiteral("at byte 512000"))) << faults.first.toStdString();
}

}  // namespace
}  // namespace fendral
