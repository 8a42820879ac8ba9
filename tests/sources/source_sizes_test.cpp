/*
 * Tests two size helpers. LargeToSingle takes a 64-bit byte count as its low and high 32-bit
 * halves and gives the nearest float, ties to even. GetFileLength gives the byte length of a
 * regular file as a double, following a symbolic link, and 0 for a missing path, a folder, an
 * empty path or a FIFO.
 */
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sources/large_to_single.h"
#include "sources/posix/file_length.h"
#include "support/disk_image.h"

namespace fendral {
namespace {

TEST(LargeToSingleTest, NearestFloatTiesToEven) {
  struct Case {
    std::uint64_t bytes;
    double single;
  };
  const Case cases[] = {
      {3221225472ull, 3221225472.0},       // low half 0xC0000000: no sign taken from it
      {1000204886016ull, 1000204861440.0},
      {4294967295ull, 4294967296.0},
      {0, 0},
      {16777217ull, 16777216.0},           // tie: to the even neighbour below
      {16777219ull, 16777220.0},           // tie: to the even neighbour above
      {0xFFFFFFFFFFFFFFFFull, 18446744073709551616.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Each count is split into its halves. 16777217 is 2^24 + 1, halfway between the floats 2^24
    // and 2^24 + 2, so it goes to the even one below.
    const float f = LargeToSingle(static_cast<std::uint32_t>(c.bytes), static_cast<std::uint32_t>(c.bytes >> 32));
    EXPECT_EQ(static_cast<double>(f), c.single);
  }
}

TEST(GetFileLengthTest, OrdinaryFilesOnly) {
  QTemporaryDir dir;
  const QString image = dir.filePath("a.img");
  { test::DiskImage(image, 1048576); }
  EXPECT_EQ(GetFileLength(image), 1048576.0);
  EXPECT_EQ(GetFileLength(dir.filePath("missing.img")), 0.0);
  EXPECT_EQ(GetFileLength(dir.path()), 0.0);
  EXPECT_EQ(GetFileLength(QString()), 0.0);

  const QString dotFile = dir.filePath(".hidden.img");
  { test::DiskImage(dotFile, 1048577); }
  EXPECT_EQ(GetFileLength(dotFile), 1048577.0);
  const QString link = dir.filePath("link.img");
  ASSERT_EQ(::symlink(image.toUtf8().constData(), link.toUtf8().constData()), 0);
  EXPECT_EQ(GetFileLength(link), 1048576.0);
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
  EXPECT_EQ(GetFileLength(fifo), 0.0);

  // Beyond 4 GiB too, to the byte.
  const QString big = dir.filePath("big.img");
  { test::DiskImage(big, (5ull << 30) + 1); }
  EXPECT_EQ(GetFileLength(big), 5368709121.0);
}

}  // namespace
}  // namespace fendral
