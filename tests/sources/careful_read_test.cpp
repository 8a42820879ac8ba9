// Reading around failing sectors, on a source made of numbers: every byte
// says where it lies, and chosen sectors fail as a damaged disk's do.
#include "sources/careful_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace fendral {
namespace {

constexpr std::int64_t kSector = 512;
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

std::uint8_t byteAt(std::int64_t at) { return static_cast<std::uint8_t>(1 + at % 251); }

// A read delivers the bytes before the first failing sector it meets, then
// fails; past the end of the source it delivers nothing and succeeds.
struct NumberedSource {
  std::int64_t size;
  std::vector<SectorRange> failing;
  std::int64_t reads = 0;
  std::int64_t failedReads = 0;
  std::vector<std::int64_t> failedAt{};  // the byte at which each failed read stopped

  PieceRead operator()(std::int64_t offset, std::span<std::uint8_t> bytes) {
    ++reads;
    std::int64_t stop = std::min(size, offset + static_cast<std::int64_t>(bytes.size()));
    bool failed = false;
    for (const SectorRange& r : failing) {
      const std::int64_t from = std::max(offset, r.first * kSector);
      if (from < std::min(stop, r.end * kSector)) {
        stop = from;
        failed = true;
      }
    }
    for (std::int64_t at = offset; at < stop; ++at) bytes[static_cast<std::size_t>(at - offset)] = byteAt(at);
    if (failed) {
      ++failedReads;
      failedAt.push_back(stop);
    }
    return {static_cast<std::size_t>(std::max<std::int64_t>(stop - offset, 0)), failed};
  }
  CarefulReader::ReadPiece reader() {
    return [this](std::int64_t offset, std::span<std::uint8_t> bytes, bool) { return (*this)(offset, bytes); };
  }
};

// Bytes [offset, offset + bytes.size()) hold the source's bytes but in the
// given sectors, which hold zeros.
::testing::AssertionResult holdsAllBut(std::span<const std::uint8_t> bytes, std::int64_t offset,
                                       const UnreadableSectors& lost) {
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const std::int64_t at = offset + static_cast<std::int64_t>(k);
    const std::uint8_t expected = lost.holding(at / kSector) ? 0 : byteAt(at);
    if (bytes[k] != expected)
      return ::testing::AssertionFailure() << "byte " << at << " is " << int{bytes[k]} << ", not " << int{expected};
  }
  return ::testing::AssertionSuccess();
}

UnreadableSectors sectorsOf(const std::vector<SectorRange>& ranges) {
  UnreadableSectors s;
  for (const SectorRange& r : ranges) s.add(r.first, r.end);
  return s;
}

TEST(UnreadableSectorsTest, RangesThatTouchAreJoinedAndCutAtAnEnd) {
  UnreadableSectors s;
  s.add(10, 12);
  s.add(20, 21);
  s.add(12, 14);  // touches 10-11
  s.add(5, 6);
  s.add(13, 20);  // joins 10-13 and 20
  EXPECT_EQ(s.ranges(), (std::vector<SectorRange>{{5, 6}, {10, 21}}));
  EXPECT_EQ(s.sectors(), 12);
  EXPECT_EQ(s.holding(20)->first, 10);
  EXPECT_EQ(s.holding(21), nullptr);
  EXPECT_EQ(s.nextStartAfter(6), 10);
  EXPECT_EQ(s.nextStartAfter(10), -1);
  EXPECT_EQ(s.before(11).ranges(), (std::vector<SectorRange>{{5, 6}, {10, 11}}));
}

TEST(CarefulReaderTest, AReadThatDoesNotFailIsOneRead) {
  NumberedSource source{64 * kMiB, {}};
  CarefulReader reader;
  std::vector<std::uint8_t> bytes(16 * kMiB);
  const auto read = reader.read(kMiB, bytes, source.reader());
  EXPECT_EQ(source.reads, 1);
  EXPECT_EQ(read.delivered, bytes.size());
  EXPECT_FALSE(read.damaged);
  EXPECT_TRUE(reader.unreadable().empty());
}

// Only the sectors that fail are lost, wherever they lie in the read, and a
// source that ends still ends where it does.
TEST(CarefulReaderTest, OnlyTheSectorsThatFailAreLost) {
  const struct Case {
    const char* what;
    std::vector<SectorRange> failing;
    std::int64_t sourceSectors = 4096;
    std::int64_t offset = 0;       // bytes
    std::int64_t bytes = 2 * kMiB;
  } cases[] = {
      {"one sector inside", {{1000, 1001}}},
      {"the first sector", {{0, 1}}},
      {"the last sector", {{4095, 4096}}},
      {"a 4 KiB page, which a page cache loses whole", {{800, 808}}},
      {"across a 64 KiB piece boundary", {{126, 131}}},
      {"two stretches", {{7, 9}, {3000, 3008}}},
      {"sectors in a row, one short of a skip", {{2000, 2000 + CarefulReader::kFailuresBeforeSkip - 1}}},
      {"as many again, but not in a row", {{100, 100 + CarefulReader::kFailuresBeforeSkip - 1}, {200, 201}}},
      {"a read that starts inside a sector", {{5, 6}}, 4096, 700, 8192},
      {"the source ends after a failing sector", {{500, 501}}, 1000},
      {"the source ends inside a stretch long enough to be skipped", {{600, 1000}}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberedSource source{c.sourceSectors * kSector, c.failing};
    CarefulReader reader;
    reader.setSourceBytes(source.size);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.bytes), 0xEE);
    const auto read = reader.read(c.offset, bytes, source.reader());
    const std::int64_t delivered = std::min(c.bytes, c.sourceSectors * kSector - c.offset);
    EXPECT_EQ(read.delivered, static_cast<std::size_t>(delivered));
    EXPECT_TRUE(read.damaged);
    EXPECT_FALSE(read.interrupted);
    EXPECT_EQ(reader.unreadable().ranges(), sectorsOf(c.failing).ranges());
    EXPECT_TRUE(holdsAllBut(std::span(bytes).first(static_cast<std::size_t>(delivered)), c.offset, reader.unreadable()));
  }
}

// The chunks of a sweep overlap by their look-ahead: what failed once is not
// tried again (each try of a real disk can take seconds), and reads as zeros.
TEST(CarefulReaderTest, ASectorThatFailedIsNotReadAgain) {
  NumberedSource source{16 * kMiB, {{300, 301}}};
  CarefulReader reader;
  std::vector<std::uint8_t> bytes(kMiB);
  reader.read(0, bytes, source.reader());
  // The whole read, the piece after what it delivered, and the sector.
  ASSERT_EQ(source.failedReads, 3);
  std::vector<std::uint8_t> again(64 * 1024, 0xEE);
  const auto read = reader.read(280 * kSector, again, source.reader());
  EXPECT_EQ(source.failedReads, 3);
  EXPECT_TRUE(read.damaged);
  EXPECT_TRUE(holdsAllBut(again, 280 * kSector, reader.unreadable()));
}

// A large bad stretch read chunk by chunk, as a sweep reads it: the reader
// probes ahead in growing steps and halves back to the stretch's end, so the
// failed reads stay few and exactly the stretch is named.
TEST(CarefulReaderTest, ALargeBadStretchIsProbedAndItsEndFound) {
  const std::int64_t badFirst = 40 * kMiB / kSector + 3;
  const std::int64_t badEnd = 140 * kMiB / kSector + 5;
  NumberedSource source{256 * kMiB, {{badFirst, badEnd}}};
  CarefulReader reader;
  reader.setSourceBytes(source.size);
  std::vector<std::uint8_t> chunk(16 * kMiB);
  for (std::int64_t at = 0; at < source.size; at += static_cast<std::int64_t>(chunk.size())) {
    const auto read = reader.read(at, chunk, source.reader());
    ASSERT_EQ(read.delivered, chunk.size());
    ASSERT_TRUE(holdsAllBut(chunk, at, reader.unreadable())) << "chunk at " << at;
  }
  // 32 sectors, a probe for each doubling of 64 KiB, and the halving back.
  EXPECT_LE(source.failedReads, 2 + CarefulReader::kFailuresBeforeSkip + 11 + 19);
  EXPECT_EQ(reader.unreadable().ranges(), (std::vector<SectorRange>{{badFirst, badEnd}}));
  EXPECT_FALSE(reader.skipped().empty());
}

// Failures count as in a row only where each sector follows the last one
// lost: the reads of a report's pages lie far apart.
TEST(CarefulReaderTest, FailuresFarApartDoNotAddUpToASkip) {
  // One sector short of a skip in the first read, one more in the second.
  const std::int64_t page = CarefulReader::kFailuresBeforeSkip;
  NumberedSource source{16 * kMiB, {{1, page}, {2056, 2057}}};
  CarefulReader reader;
  reader.setSourceBytes(source.size);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(page * kSector));
  reader.read(0, bytes, source.reader());
  reader.read(kMiB, bytes, source.reader());
  EXPECT_EQ(reader.unreadable().ranges(), (std::vector<SectorRange>{{1, page}, {2056, 2057}}));
  EXPECT_TRUE(holdsAllBut(bytes, kMiB, reader.unreadable()));
}

// A bad area that reaches into the next chunk: once its end is found, the
// next 64 KiB are read block by block (damage may go on there) and the rest
// of the chunk in one go.
TEST(CarefulReaderTest, AfterABadAreaTheRestIsReadInOneGo) {
  NumberedSource source{64 * kMiB, {{100, 200}}};
  CarefulReader reader;
  reader.setSourceBytes(source.size);
  std::vector<std::uint8_t> first(160 * kSector);
  reader.read(0, first, source.reader());
  ASSERT_EQ(reader.unreadable().ranges(), (std::vector<SectorRange>{{100, 200}})) << "found ahead of the read";
  const std::int64_t readsBefore = source.reads;
  std::vector<std::uint8_t> chunk(16 * kMiB);
  reader.read(160 * kSector, chunk, source.reader());
  EXPECT_LE(source.reads - readsBefore, CarefulReader::kAreaGapBytes / kSector + 4);
  EXPECT_TRUE(holdsAllBut(chunk, 160 * kSector, reader.unreadable()));
}

// Stopping a sweep must not wait for the slow reads of a whole bad stretch.
TEST(CarefulReaderTest, GoOnEndsTheReadBetweenTwoReads) {
  NumberedSource source{64 * kMiB, {{100, 100'000}}};
  CarefulReader reader;
  std::vector<std::uint8_t> bytes(16 * kMiB);
  int asked = 0;
  const auto read = reader.read(0, bytes, source.reader(), [&] { return ++asked < 3; });
  EXPECT_TRUE(read.interrupted);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(source.reads, 2);  // asked before the whole read too, and before the piece after it
  const auto stopped = reader.read(0, bytes, source.reader(), [] { return false; });
  EXPECT_TRUE(stopped.interrupted);
  EXPECT_EQ(source.reads, 2);
  EXPECT_LT(read.delivered, bytes.size());
}

// Nothing past the source's end is delivered or named, however the end
// falls: a source that fails everywhere is named with its own sectors, and a
// partial last sector that fails is delivered up to the end only.
TEST(CarefulReaderTest, NothingPastTheEndIsDeliveredOrNamed) {
  const struct Case {
    const char* what;
    std::int64_t sourceBytes;
    std::vector<SectorRange> failing;
    std::vector<SectorRange> named;
  } cases[] = {
      {"a source that fails everywhere", 6 * kMiB, {{0, 100 * kMiB / kSector}}, {{0, 6 * kMiB / kSector}}},
      {"a partial last sector that fails", 1000 * kSector + 100, {{1000, 1001}}, {{1000, 1001}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberedSource source{c.sourceBytes, c.failing};
    CarefulReader reader;
    reader.setSourceBytes(c.sourceBytes);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.sourceBytes + 4 * kMiB), 0xEE);
    const auto read = reader.read(0, bytes, source.reader());
    EXPECT_EQ(read.delivered, static_cast<std::size_t>(c.sourceBytes));
    EXPECT_EQ(bytes[static_cast<std::size_t>(c.sourceBytes)], 0xEE);
    EXPECT_EQ(reader.unreadable().ranges(), c.named);
    EXPECT_TRUE(holdsAllBut(std::span(bytes).first(static_cast<std::size_t>(c.sourceBytes)), 0, reader.unreadable()));
  }
}

// A read that would reach past the largest byte offset reads up to it only.
TEST(CarefulReaderTest, AReadAtTheLargestOffsetsEndsThere) {
  NumberedSource source{64 * kMiB, {{0, 1}}};
  CarefulReader reader;
  std::vector<std::uint8_t> bytes(16 * kMiB, 0xEE);
  const std::int64_t last = std::numeric_limits<std::int64_t>::max() - 1024;
  const auto read = reader.read(last, bytes, source.reader());
  EXPECT_EQ(read.delivered, 0u);  // the source ended long before
  EXPECT_EQ(source.reads, 1);
}

// A block named by an earlier read, met again by a probe or in the
// look-ahead a sweep reads again, is delivered as zeros: what the buffer held
// before is no byte of the source. Here the damage also spreads between two
// chunks, over sectors the first read delivered.
TEST(CarefulReaderTest, ABlockNamedBeforeIsDeliveredAsZerosWhereverItIsMet) {
  constexpr std::int64_t kChunk = 16 * kMiB;
  constexpr std::int64_t kLookAhead = 800 * 1024;
  const std::int64_t bad = (kChunk + 560 * 1024) / kSector;
  {
    SCOPED_TRACE("a probe on a block named by a read further on");
    NumberedSource source{kMiB, {{768 * 1024 / kSector, kMiB / kSector}}};
    CarefulReader reader;
    reader.setSourceBytes(source.size);
    std::vector<std::uint8_t> page(16 * 1024);
    reader.read(896 * 1024, page, source.reader());
    std::vector<std::uint8_t> bytes(kMiB, 0xEE);
    ASSERT_EQ(reader.read(0, bytes, source.reader()).delivered, bytes.size());
    EXPECT_TRUE(holdsAllBut(bytes, 0, reader.unreadable()));
  }
  {
    SCOPED_TRACE("a sweep over damage that spreads");
    NumberedSource source{64 * kMiB, {{bad, (kChunk + 700 * 1024) / kSector}}};
    CarefulReader reader;
    reader.setSourceBytes(source.size);
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kChunk + kLookAhead));
    ASSERT_EQ(reader.read(0, chunk, source.reader()).delivered, chunk.size());
    source.failing.push_back({(kChunk + 100 * 1024) / kSector, bad});
    ASSERT_EQ(reader.read(kChunk, chunk, source.reader()).delivered, chunk.size());
    EXPECT_TRUE(holdsAllBut(chunk, kChunk, reader.unreadable()));
  }
}

}  // namespace
}  // namespace fendral
