#include "scan/disk_chunk_source.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sources/disk_access.h"
#include "sources/posix/system_tree.h"
#include "support/disk_image.h"

namespace fendral {
namespace {

// A chunk at a negative sector is not read, neither by its own read nor by
// reads that go on from it: a failed read with its reason, never the bytes
// where the moves would have ended (the start of the source, or byte 2^31).
TEST(DiskChunkSourceTest, NegativeSectorsAreNotRead) {
  QTemporaryDir folder;
  test::DiskImage image(folder.filePath("disk.img"), (4194304 + 8) * 512ull);
  std::array<std::uint8_t, 512> mark{};
  mark.fill(0xA5);
  image.writeAt(0, mark);
  image.writeAt(4194304, mark);
  SystemTree tree;
  DiskAccess disk(tree);
  ASSERT_TRUE(disk.OpenDisk(QStringLiteral("\\\\.\\") + image.path()));
  DiskChunkSource chunks(disk, 1e9, image.path());

  const double sectors[] = {-0.5, -1, -4194304, -5000000, -8388608, -2147483648.0, -1e300};
  std::vector<std::uint8_t> bytes(1024);
  for (const double s : sectors) {
    SCOPED_TRACE(s);
    chunks.seekToSector(s);
    EXPECT_EQ(chunks.read(bytes), 0u);
    EXPECT_EQ(chunks.read(bytes), 0u);
  }
  EXPECT_EQ(chunks.faultyReads(), 2 * static_cast<int>(std::size(sectors)));
  EXPECT_TRUE(chunks.firstFault().contains("before the start")) << chunks.firstFault().toStdString();
  chunks.seekToSector(0);
  EXPECT_EQ(chunks.read(bytes), bytes.size());
  EXPECT_EQ(bytes[0], 0xA5);
}

}  // namespace
}  // namespace fendral
