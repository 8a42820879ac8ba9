#include "report/page32_reader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

#include "sources/posix/system_tree.h"
#include "support/disk_image.h"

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
  ReadFaults faults;
  const double sectors[] = {-0.5, -1, -4194304, -5000000, -8388608, -2147483648.0, -1e300};
  for (const double s : sectors) {
    SCOPED_TRACE(s);
    std::array<std::uint8_t, 2 * kSectorBytes> bytes;
    bytes.fill(0xEE);
    QString why;
    EXPECT_EQ(reader.readAt(s, bytes, why), 0u);
    EXPECT_EQ(bytes[0], 0xEE);  // left as it was
    EXPECT_TRUE(why.contains("before the start")) << why.toStdString();
    EXPECT_EQ(readSector(reader, s, faults)[0], 0);
  }
  EXPECT_EQ(faults.count, static_cast<std::int64_t>(std::size(sectors)));
  EXPECT_TRUE(faults.first.startsWith(image.path() + ": sector -0.5")) << faults.first.toStdString();
  // The reader goes on reading where it may.
  EXPECT_EQ(readSector(reader, 0, faults)[0], 0xA5);
  EXPECT_EQ(faults.count, static_cast<std::int64_t>(std::size(sectors)));
}

}  // namespace
}  // namespace fendral
