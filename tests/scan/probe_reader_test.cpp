#include "scan/probe_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "scan/scan_image.h"

namespace fendral {
namespace {

using test::ImageProbeSource;
using test::ScanImage;

// Every byte tells its place, so a probe read from the wrong byte shows.
ScanImage countingImage(std::size_t sectors) {
  ScanImage image(sectors);
  for (std::size_t s = 0; s < sectors; ++s)
    for (int b = 0; b < 512; ++b) image.sector(s)[b] = static_cast<std::uint8_t>((s * 512 + b) * 7 / 3);
  return image;
}

// The probes as the window's 512-byte reads and relative moves give them,
// with the bytes a read does not deliver as zero.
struct ProbeRecord {
  std::int64_t start;
  std::int32_t delivered;
  std::vector<std::uint8_t> bytes;
  bool operator==(const ProbeRecord&) const = default;
};

std::vector<ProbeRecord> probesOneByOne(ProbeSource& source, std::int64_t start, std::int64_t move, int count) {
  std::vector<ProbeRecord> out;
  std::int64_t at = start;
  for (int k = 0; k < count; ++k) {
    std::vector<std::uint8_t> bytes(PROBE_BYTES, 0);
    const SourceRead read = source.readAt(at, bytes);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(read.got), bytes.end(), std::uint8_t{0});
    out.push_back({at, static_cast<std::int32_t>(read.got), bytes});
    at += static_cast<std::int64_t>(read.got) + move;
  }
  return out;
}

std::vector<ProbeRecord> probesThroughReader(ProbeReader& reader, int count) {
  std::vector<ProbeRecord> out;
  for (int k = 0; k < count; ++k) {
    const Probe probe = reader.next();
    out.push_back({reader.probeStart(), reader.delivered(), {probe.begin(), probe.end()}});
  }
  return out;
}

struct ReaderCase {
  const char* what;
  std::size_t length;  // bytes of the source
  std::int64_t start;
  std::int64_t move;
  std::size_t badFrom = SIZE_MAX;  // bytes whose read fails
  std::size_t badTo = SIZE_MAX;
};

TEST(ProbeReaderTest, GivesTheBytesOfEveryReadAtThePositionsItsMovesReach) {
  constexpr std::size_t kSectors = 160;
  const ScanImage image = countingImage(kSectors);
  const std::size_t all = kSectors * 512;
  const ReaderCase cases[] = {
      {"4 KiB apart", all, 0, 3584},
      {"8 KiB apart", all, 0, 7680},
      {"every sector", all, 0, 0},
      {"from a start sector", all, 37 * 512, 3584},
      {"last probe read short: the later ones start earlier", all - 100, 0, 3584},
      {"every sector, the source ending inside a sector", all - 300, 0, 0},
      {"a source shorter than one probe", 300, 0, 3584},
      {"a failing stretch shifts the later probes", all, 0, 3584, 20'000, 21'000},
      {"a failing stretch probed every sector", all, 0, 0, 20'000, 20'700},
      {"a failing stretch at a probe's start", all, 0, 3584, 4096 * 3, 4096 * 3 + 10},
  };
  for (const ReaderCase& c : cases) {
    // Blocks smaller than a probe, of odd sizes and larger than the source.
    for (std::size_t block : {std::size_t{512}, std::size_t{1000}, std::size_t{4096}, std::size_t{10'000},
                              PROBE_BLOCK_BYTES}) {
      ImageProbeSource expectedSource(image, c.length, c.badFrom, c.badTo);
      ImageProbeSource source(image, c.length, c.badFrom, c.badTo);
      const int count = static_cast<int>(c.length / 512) + 40;  // well past the end
      ProbeReader reader(source, c.start, c.move, std::numeric_limits<std::int64_t>::max(), block);
      EXPECT_EQ(probesThroughReader(reader, count), probesOneByOne(expectedSource, c.start, c.move, count))
          << c.what << ", blocks of " << block;
    }
  }
}

TEST(ProbeReaderTest, ReadsTheSourceInLargeBlocks) {
  const ScanImage image = countingImage(2048);  // 1 MiB
  ImageProbeSource source(image);
  ProbeReader reader(source, 0, 0, std::numeric_limits<std::int64_t>::max(), 256 * 1024);
  for (int k = 0; k < 2048 + 100; ++k) reader.next();
  EXPECT_LE(source.reads(), 5);
}

// Sectors no probe wants may be damaged, and a damaged disk takes long over them.
TEST(ProbeReaderTest, ReadsNoBlockPastTheLastByteItWasGiven) {
  const ScanImage image = countingImage(2048);
  struct Watching : ImageProbeSource {
    using ImageProbeSource::ImageProbeSource;
    SourceRead readAt(std::int64_t at, std::span<std::uint8_t> bytes) override {
      furthest = std::max<std::int64_t>(furthest, at + static_cast<std::int64_t>(bytes.size()));
      return ImageProbeSource::readAt(at, bytes);
    }
    std::int64_t furthest = 0;
  } source(image);
  ProbeReader reader(source, 0, 3584, 100 * 512);
  for (int k = 0; k < 13; ++k) reader.next();  // sectors 0 to 96
  EXPECT_EQ(source.furthest, 100 * 512);
  reader.next();  // a probe past it is still read, alone
  EXPECT_EQ(source.furthest, 104 * 512 + 512);
}

TEST(ProbeReaderTest, SaysWhichReadFailed) {
  const ScanImage image = countingImage(16);
  ImageProbeSource source(image, SIZE_MAX, 4096, 4096 + 512);
  ProbeReader reader(source, 0, 3584);
  reader.next();
  EXPECT_FALSE(reader.failed());
  reader.next();
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(reader.delivered(), 0);
  reader.next();  // 512 bytes earlier than 8192, past the failing stretch
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(reader.probeStart(), 4096 + 3584);
}

}  // namespace
}  // namespace fendral
