// Reads past the system's cache: any offset, count and buffer come back as a
// cached read gives them, though the system takes only aligned direct reads.
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "sources/disk_access.h"
#include "sources/posix/device_file.h"
#include "sources/posix/system_tree.h"

namespace fendral {
namespace {

constexpr std::int64_t kFileBytes = 3 * 1024 * 1024 + 700;  // ends inside a sector

std::uint8_t byteAt(std::int64_t at) { return static_cast<std::uint8_t>(at * 13 + at / 4096); }

class DirectReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("disk.img"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes(static_cast<qsizetype>(kFileBytes), Qt::Uninitialized);
    for (std::int64_t k = 0; k < kFileBytes; ++k) bytes[static_cast<qsizetype>(k)] = static_cast<char>(byteAt(k));
    f.write(bytes);
    f.close();
    QString why;
    fd = posix::openSource(path, why);
    ASSERT_GE(fd, 0) << why.toStdString();
    int error = 0;
    direct = posix::reopenSource(fd, true, error);
    if (direct < 0 && error == EINVAL) GTEST_SKIP() << "the file system of the temporary folder has no direct reads";
    ASSERT_GE(direct, 0) << error;
  }
  void TearDown() override {
    if (direct >= 0) ::close(direct);
    if (fd >= 0) ::close(fd);
  }

  QTemporaryDir dir;
  QString path;
  int fd = -1;
  int direct = -1;
};

TEST_F(DirectReadTest, TheReopenedSourceIsTheSameFileReadOnlyPastTheCache) {
  const int flags = ::fcntl(direct, F_GETFL);
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  EXPECT_TRUE(flags & O_DIRECT);
  EXPECT_TRUE(::fcntl(direct, F_GETFD) & FD_CLOEXEC);
  int error = 0;
  const int cached = posix::reopenSource(fd, false, error);
  ASSERT_GE(cached, 0);
  EXPECT_FALSE(::fcntl(cached, F_GETFL) & O_DIRECT);
  ::close(cached);
}

TEST_F(DirectReadTest, AnyStretchReadsAsThroughTheCache) {
  // A file system that does not say takes a page.
  const std::int64_t said = posix::directAlignment(direct);
  const std::int64_t align = said > 0 ? said : 4096;
  const struct Case {
    const char* what;
    std::int64_t offset;
    std::int64_t count;
    std::size_t bufferShift;  // bytes past an aligned address
  } cases[] = {
      {"aligned", 4096, 64 * 1024, 0},
      {"a buffer off its alignment", 4096, 64 * 1024, 3},
      {"an offset inside a sector", 1000, 5000, 0},
      {"more than one bounce buffer", 100, 2 * 1024 * 1024 + 17, 1},
      {"over the end of the source", kFileBytes - 300, 4096, 0},
      {"from the end on", kFileBytes, 512, 0},
      {"an aligned read over the end", 3 * 1024 * 1024, 8192, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> storage(static_cast<std::size_t>(c.count) + 2 * 4096, 0xEE);
    auto* aligned = reinterpret_cast<std::uint8_t*>(
        (reinterpret_cast<std::uintptr_t>(storage.data()) + 4095) / 4096 * 4096);
    std::uint8_t* buffer = aligned + c.bufferShift;
    std::size_t got = 0;
    int error = 0;
    ASSERT_TRUE(posix::readDirect(direct, align, c.offset, buffer, static_cast<std::size_t>(c.count), got, error))
        << error;
    const std::int64_t expected = std::max<std::int64_t>(0, std::min(c.count, kFileBytes - c.offset));
    ASSERT_EQ(static_cast<std::int64_t>(got), expected);
    for (std::int64_t k = 0; k < expected; ++k) {
      ASSERT_EQ(buffer[k], byteAt(c.offset + k)) << "byte " << c.offset + k;
    }
    if (expected < c.count) {
      EXPECT_EQ(buffer[expected], 0xEE) << "nothing past what was delivered";
    }
  }
}

// A disk is read past the cache, every read; the device layer's reads give the same bytes.
TEST_F(DirectReadTest, TheDeviceLayerReadsADiskPastTheCache) {
  SystemTree tree;
  std::vector<int> reopened;
  tree.setSourceReopener([&](int source, bool wantDirect, int& error) {
    const int again = posix::reopenSource(source, wantDirect, error);
    if (wantDirect) reopened.push_back(again);
    return again;
  });
  tree.setBlockSizer([](int) { return std::int64_t{512}; });  // as a disk says
  DiskAccess disk(tree);
  ASSERT_TRUE(disk.OpenDisk(QStringLiteral("\\\\.\\") + path));
  ASSERT_TRUE(disk.SeekToSector(3));
  std::vector<std::uint8_t> bytes(100'000);
  const CarefulReader::Result read = disk.ReadBytesAround(bytes);
  EXPECT_EQ(read.delivered, bytes.size());
  EXPECT_FALSE(read.damaged);
  for (std::size_t k = 0; k < bytes.size(); ++k) ASSERT_EQ(bytes[k], byteAt(3 * 512 + static_cast<std::int64_t>(k)));
  ASSERT_EQ(reopened.size(), 1u);
  EXPECT_TRUE(::fcntl(reopened[0], F_GETFL) & O_DIRECT);
  // The second descriptor goes with the source.
  EXPECT_TRUE(disk.CloseDisk());
  EXPECT_EQ(::fcntl(reopened[0], F_GETFD), -1);
}

// A file system may refuse a direct read of a sector (it says nothing of what
// it takes), or any direct read: the first is read again in pages, the other
// through the cache. Neither is damage.
TEST_F(DirectReadTest, DirectReadsTheSourceRefusesAreMadeAnotherWay) {
  const struct Case {
    const char* what;
    std::int64_t smallestTaken;  // the least alignment of a direct read it takes; 0: none
  } cases[] = {{"pages only", 4096}, {"no direct reads", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemTree tree;
    std::vector<std::int64_t> aligns;
    tree.setSourceReader([&](const SystemTree::SourceRead& r, std::size_t& got, int& error) {
      aligns.push_back(r.directAlign);
      if (r.directAlign > 0 && (c.smallestTaken == 0 || r.directAlign < c.smallestTaken)) {
        got = 0;
        error = EINVAL;
        return false;
      }
      if (r.directAlign > 0) return posix::readDirect(r.fd, r.directAlign, r.offset, r.buffer, r.count, got, error);
      return posix::readAt(r.fd, r.offset, r.buffer, r.count, got, error);
    });
    tree.setBlockSizer([](int) { return std::int64_t{512}; });  // as a disk says
    DiskAccess disk(tree);
    ASSERT_TRUE(disk.OpenDisk(QStringLiteral("\\\\.\\") + path));
    std::vector<std::uint8_t> bytes(8192);
    ASSERT_TRUE(disk.SeekToSector(1));
    const CarefulReader::Result read = disk.ReadBytesAround(bytes);
    EXPECT_EQ(read.delivered, bytes.size());
    EXPECT_FALSE(read.damaged);
    EXPECT_TRUE(disk.unreadable().empty());
    for (std::size_t k = 0; k < bytes.size(); ++k) ASSERT_EQ(bytes[k], byteAt(512 + static_cast<std::int64_t>(k)));
    EXPECT_EQ(aligns.back(), c.smallestTaken);
  }
}

}  // namespace
}  // namespace fendral
