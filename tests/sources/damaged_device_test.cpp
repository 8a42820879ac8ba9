// Bad areas of many shapes read through the device layer as a sweep reads
// them, from a disk that fails as Linux makes it fail: a read through the
// system's cache loses the cache's whole folio of a bad sector and costs the
// device dozens of failed reads, a direct read only the bad sector. Every
// sector that reads is delivered, exactly the bad sectors are named (or,
// inside a bad area, sectors never tried), and the failed reads of the
// device stay within the bound the README gives.
#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sources/disk_access.h"
#include "support/failing_sectors.h"
#include "support/fixture_tree.h"

namespace fendral {
namespace {

using test::FailingSectors;

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;
constexpr std::int64_t kChunkBytes = 16 * kMiB;
constexpr std::int64_t kLookAheadBytes = 100 * 8 * kKiB;

std::uint8_t byteAt(std::int64_t at) { return static_cast<std::uint8_t>(1 + (at / 512 * 31 + at) % 251); }

// Failed reads of the device a bad area of `bytes` may cost.
std::int64_t failedReadsBound(std::int64_t bytes) {
  const double steps = std::ceil(std::log2(std::max<double>(static_cast<double>(bytes) / (64 * kKiB), 1.0)));
  return 32 + 2 * static_cast<std::int64_t>(steps) + 25;
}

UnreadableSectors sectorsOf(const std::vector<SectorRange>& ranges) {
  UnreadableSectors s;
  for (const SectorRange& r : ranges) s.add(r.first, r.end);
  return s;
}

// Sectors of `a` that `b` does not hold.
std::vector<std::int64_t> outside(const UnreadableSectors& a, const UnreadableSectors& b) {
  std::vector<std::int64_t> left;
  for (const SectorRange& r : a.ranges())
    for (std::int64_t s = r.first; s < r.end && left.size() < 5; ++s)
      if (!b.holding(s)) left.push_back(s);
  return left;
}

struct Layout {
  const char* what;
  std::int64_t sourceBytes;
  std::vector<SectorRange> bad;
  std::int64_t damageBytes;  // from the first bad sector to the last, for the bound
  int areas = 1;
  std::int64_t blockBytes = 0;        // a device of 4 KiB sectors says so
  bool readableMayBeSkipped = false;  // an island inside a bad area, or damage too dense to find each end
};

std::vector<SectorRange> everyOther4KiB(std::int64_t from, std::int64_t bytes) {
  std::vector<SectorRange> bad;
  for (std::int64_t at = from; at < from + bytes; at += 8 * kKiB) bad.push_back({at / 512, at / 512 + 8});
  return bad;
}

const Layout kLayouts[] = {
    {"one sector", 8 * kMiB, {{9000, 9001}}, 512},
    {"32 sectors", 8 * kMiB, {{8192, 8224}}, 32 * 512},
    {"1,000 sectors", 8 * kMiB, {{5000, 6000}}, 1000 * 512},
    {"200 MiB", 256 * kMiB, {{20 * kMiB / 512 + 7, 220 * kMiB / 512 + 7}}, 200 * kMiB},
    {"a bad 4 KiB in every 8 KiB over 1 MiB", 8 * kMiB, everyOther4KiB(2 * kMiB, kMiB), kMiB, 1, 0, true},
    {"a bad area with a readable island",
     8 * kMiB,
     {{kMiB / 512, 3 * kMiB / 512}, {(3 * kMiB + 64 * kKiB) / 512, 5 * kMiB / 512}},
     4 * kMiB,
     1,
     0,
     true},
    {"a bad area at the start", 8 * kMiB, {{0, 2 * kMiB / 512}}, 2 * kMiB},
    {"a bad area at the end", 8 * kMiB, {{6 * kMiB / 512, 8 * kMiB / 512}}, 2 * kMiB},
    {"two areas apart", 8 * kMiB, {{100, 200}, {12'000, 13'000}}, 500 * 512, 2},
    // The damage after the end found is probed from what it holds, not from
    // how far the area's own probes had to go.
    {"an area, and a bad sector 32 KiB after its end", 8 * kMiB, {{5000, 6000}, {6064, 6065}}, 1065 * 512, 1, 0,
     true},
    {"a 4 KiB-sector disk: one sector and an area", 8 * kMiB, {{800, 808}, {4096, 8192}}, 2 * kMiB, 2, 4096},
};

class DamagedDeviceTest : public ::testing::TestWithParam<bool> {
 protected:
  // The source as a disk (read past the cache) or as an image file.
  bool asDisk() const { return GetParam(); }

  // Reads the whole source as a sweep does: chunks of 16 MiB and a look-ahead.
  void sweep(const Layout& layout) {
    SCOPED_TRACE(layout.what);
    test::FixtureTree fx;
    fx.addDisk(QStringLiteral("sda"), static_cast<std::uint64_t>(layout.sourceBytes / 512), "ATA", "Disk", "1");
    const QString file = fx.path(QStringLiteral("/dev/sda"));
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      std::vector<std::uint8_t> block(static_cast<std::size_t>(kMiB));
      for (std::int64_t at = 0; at < layout.sourceBytes; at += kMiB) {
        for (std::int64_t k = 0; k < kMiB; ++k) block[static_cast<std::size_t>(k)] = byteAt(at + k);
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(block.data()), kMiB), kMiB);
      }
    }
    const FailingSectors device(layout.bad, {.blockBytes = layout.blockBytes});
    SystemTree tree = fx.tree();
    device.attachTo(tree);
    DiskAccess disk(tree);
    ASSERT_TRUE(disk.OpenDisk(QStringLiteral("\\\\.\\") + (asDisk() ? QStringLiteral("PhysicalDrive0") : file)));

    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kChunkBytes + kLookAheadBytes));
    for (std::int64_t at = 0; at < layout.sourceBytes; at += kChunkBytes) {
      ASSERT_TRUE(disk.SeekToSector(static_cast<double>(at / 512)));
      const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), layout.sourceBytes - at);
      const CarefulReader::Result read = disk.ReadBytesAround(chunk);
      ASSERT_EQ(static_cast<std::int64_t>(read.delivered), wanted) << "chunk at " << at;
      for (std::int64_t k = 0; k < wanted; ++k) {
        const std::int64_t byte = at + k;
        const std::uint8_t expected = disk.unreadable().holding(byte / 512) ? 0 : byteAt(byte);
        ASSERT_EQ(chunk[static_cast<std::size_t>(k)], expected) << "byte " << byte;
      }
    }

    const UnreadableSectors bad = sectorsOf(layout.bad);
    const UnreadableSectors& named = disk.unreadable();
    EXPECT_TRUE(outside(bad, named).empty()) << "a bad sector not named: " << outside(bad, named)[0];
    UnreadableSectors badOrSkipped = bad;
    for (const SectorRange& r : disk.skipped().ranges()) badOrSkipped.add(r.first, r.end);
    EXPECT_TRUE(outside(named, badOrSkipped).empty())
        << "a sector that reads named as failed: " << outside(named, badOrSkipped)[0];
    if (!layout.readableMayBeSkipped)
      EXPECT_EQ(named.ranges(), bad.ranges());
    else
      EXPECT_LE(named.sectors() - bad.sectors(), layout.damageBytes / 512) << "skipped far past the damage";

    // A cached read that fails costs the device a folio's worth of reads, once per area of an image file.
    const std::int64_t cachedCost = 1 + 128 * kKiB / FailingSectors::kPageBytes;
    EXPECT_LE(device.cachedFailedReads(), asDisk() ? 0 : layout.areas);
    EXPECT_LE(device.deviceFailedReads(),
              layout.areas * failedReadsBound(layout.damageBytes) + device.cachedFailedReads() * cachedCost)
        << device.failedReads() << " failed reads of " << device.reads();
    std::printf("%-45s %s: %lld failed reads at the device, %lld reads\n", layout.what, asDisk() ? "disk" : "image",
                static_cast<long long>(device.deviceFailedReads()), static_cast<long long>(device.reads()));
  }
};

TEST_P(DamagedDeviceTest, OnlyTheBadSectorsAreLostInBoundedTime) {
  for (const Layout& layout : kLayouts) sweep(layout);
}

INSTANTIATE_TEST_SUITE_P(Sources, DamagedDeviceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Disk" : "ImageFile"; });

// Where the reads around a failure cannot go past the cache (a file system
// without direct reads, a source that cannot be opened again), no read tells
// a bad sector from its neighbours in the cache's page (4 KiB, read-ahead
// off) or folio (read-ahead on): those are lost with it, and nothing else.
TEST(DamagedDeviceCacheTest, ReadsAroundThroughTheCacheLoseNoMoreThanTheCachesUnit) {
  const struct Case {
    const char* what;
    bool asDisk;
    bool reopens;  // as a source without direct reads; else not at all
    std::int64_t unit;
  } cases[] = {
      {"an image file without direct reads", false, true, FailingSectors::kPageBytes},
      {"a disk without direct reads", true, true, FailingSectors::kPageBytes},
      {"an image file that cannot be opened again", false, false, 128 * kKiB},
      {"a disk that cannot be opened again", true, false, 128 * kKiB},
  };
  const std::int64_t sourceBytes = 2 * kMiB;
  const SectorRange bad{1003, 1004};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FixtureTree fx;
    fx.addDisk(QStringLiteral("sda"), static_cast<std::uint64_t>(sourceBytes / 512), "ATA", "Disk", "1");
    const QString file = fx.path(QStringLiteral("/dev/sda"));
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      QByteArray bytes(static_cast<qsizetype>(sourceBytes), Qt::Uninitialized);
      for (std::int64_t k = 0; k < sourceBytes; ++k) bytes[static_cast<qsizetype>(k)] = static_cast<char>(byteAt(k));
      f.write(bytes);
    }
    const FailingSectors device({bad});
    SystemTree tree = fx.tree();
    device.attachTo(tree);
    SystemTree doubleOnly;
    device.attachTo(doubleOnly);
    tree.setSourceReopener([&](int fd, bool direct, int& error) {
      error = c.reopens ? EINVAL : ENOENT;
      return direct || !c.reopens ? -1 : doubleOnly.reopenSource(fd, false, error);
    });
    DiskAccess disk(tree);
    ASSERT_TRUE(disk.OpenDisk(QStringLiteral("\\\\.\\") + (c.asDisk ? QStringLiteral("PhysicalDrive0") : file)));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sourceBytes));
    ASSERT_EQ(disk.ReadBytesAround(bytes).delivered, bytes.size());
    for (std::int64_t k = 0; k < sourceBytes; ++k) {
      const std::uint8_t expected = disk.unreadable().holding(k / 512) ? 0 : byteAt(k);
      ASSERT_EQ(bytes[static_cast<std::size_t>(k)], expected) << "byte " << k;
    }
    const std::int64_t unitSectors = c.unit / 512;
    UnreadableSectors unitOfBad;
    unitOfBad.add(bad.first / unitSectors * unitSectors, (bad.first / unitSectors + 1) * unitSectors);
    EXPECT_TRUE(disk.unreadable().holding(bad.first));
    EXPECT_TRUE(outside(disk.unreadable(), unitOfBad).empty())
        << "named past the cache's unit: " << outside(disk.unreadable(), unitOfBad)[0];
  }
}

}  // namespace
}  // namespace fendral
