// The chunks the reader thread hands over, and how it stops.
#include "scan/chunk_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "scan/page_checksum.h"
#include "scan/page_recognition.h"
#include "scan/scan_image.h"

namespace fendral {
namespace {

using test::ImageSource;
using test::inputsForSource;
using test::ScanImage;

constexpr std::size_t kSource = 120'000;  // chunks 0 to 5, the last two beyond the end

// A sector byte that differs from sector to sector and is never zero.
ScanImage numberedImage() {
  ScanImage image(kSource);
  for (std::size_t s = 0; s < kSource; ++s) std::fill_n(image.sector(s), 512, static_cast<std::uint8_t>(1 + s % 251));
  return image;
}

// What a sweep reading chunk c alone sees in the bytes it looks at: the
// source's bytes from the chunk's start, zero from the first sector the read
// does not deliver (ImageSource: a read stops before sector badFrom, one that
// starts from there to badTo delivers nothing).
std::vector<std::uint8_t> expectedChunk(const ScanPlan& plan, const ScanImage& image, std::int64_t c,
                                        std::size_t badFrom = SIZE_MAX, std::size_t badTo = SIZE_MAX) {
  const std::size_t start = static_cast<std::size_t>(plan.chunkStartSector(c));
  const std::size_t needed = std::min<std::size_t>(static_cast<std::size_t>(plan.chunkReadBytes()),
                                                   (takeableSectors(plan, c) + SECTORS_PER_PAGE) * SECTOR_BYTES);
  std::size_t end = image.sectors();
  if (start < badFrom) end = std::min(end, badFrom);
  else if (start < badTo) end = start;
  std::vector<std::uint8_t> bytes(needed, 0);
  for (std::size_t k = 0; k < needed && start + k / SECTOR_BYTES < end; ++k)
    bytes[k] = image.bytes()[start * SECTOR_BYTES + k];
  return bytes;
}

// What the preparation saw of each chunk, on which thread, for the caller to
// compare after the take: nobody else sees a chunk's bytes.
struct Seen {
  explicit Seen(std::int64_t chunks) : bytes(static_cast<std::size_t>(chunks)), threads(bytes.size()) {}
  ChunkReader::Prepare prepare() {
    return [this](std::int64_t c, const ChunkReader::Chunk& chunk) {
      bytes[static_cast<std::size_t>(c)].assign(chunk.bytes.begin(), chunk.bytes.end());
      threads[static_cast<std::size_t>(c)] = std::this_thread::get_id();
    };
  }
  // Chunk c's bytes begin with `expected`.
  bool holds(std::int64_t c, const std::vector<std::uint8_t>& expected) const {
    const std::vector<std::uint8_t>& seen = bytes[static_cast<std::size_t>(c)];
    return seen.size() >= expected.size() && std::equal(expected.begin(), expected.end(), seen.begin());
  }
  std::vector<std::vector<std::uint8_t>> bytes;
  std::vector<std::thread::id> threads;
};

// Every chunk, taken in sequence, holds what a read of it alone would give,
// carried or not, with one buffer or two.
TEST(ChunkReaderTest, ChunksTakenInSequenceHoldTheirOwnBytes) {
  const ScanImage image = numberedImage();
  const ScanPlan plan = planScan(inputsForSource(kSource));
  const std::int32_t lookAhead = plan.ChunkSpan - SCAN_CHUNK_SECTORS;
  const struct {
    const char* what;
    std::size_t badFrom, badTo;
    std::vector<std::int32_t> carried;
  } cases[] = {
      {"whole source", SIZE_MAX, SIZE_MAX, {0, lookAhead, lookAhead, lookAhead, 0, 0}},
      // Chunk 1 stops short: chunk 2 is read whole again, chunk 3 carries its look-ahead.
      {"short read in chunk 1", 40'000, 40'010, {0, lookAhead, 0, lookAhead, 0, 0}},
      {"short read in chunk 0's look-ahead", 33'000, 33'010, {0, 0, 0, lookAhead, 0, 0}},
      {"nothing from chunk 1 on", 32'768, SIZE_MAX, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ImageSource source(image, c.badFrom, c.badTo);
    Seen seen(plan.lastChunk() + 1);
    ChunkReader reader(plan, seen.prepare());
    ASSERT_EQ(plan.lastChunk() + 1, static_cast<std::int64_t>(c.carried.size()));
    for (std::int64_t k = 0; k <= plan.lastChunk(); ++k) {
      const ChunkReader::Taken chunk = reader.take(k, source);
      EXPECT_TRUE(seen.holds(k, expectedChunk(plan, image, k, c.badFrom, c.badTo))) << c.what << ", chunk " << k;
      EXPECT_EQ(chunk.carried, c.carried[static_cast<std::size_t>(k)]) << c.what << ", chunk " << k;
      EXPECT_NE(seen.threads[static_cast<std::size_t>(k)], std::this_thread::get_id());
      if (k % 2 == 1) reader.release();  // released early or by the next take: the same
    }
  }
}

// Out of sequence, or from another source, the reading starts again.
TEST(ChunkReaderTest, ATakeOutOfSequenceReadsAgain) {
  const ScanImage image = numberedImage();
  ScanImage other(kSource);
  const ScanPlan plan = planScan(inputsForSource(kSource));
  ImageSource source(image);
  ImageSource otherSource(other);
  Seen seen(plan.lastChunk() + 1);
  ChunkReader reader(plan, seen.prepare());
  reader.take(0, source);
  reader.take(1, source);
  const struct {
    std::int64_t c;
    const ScanImage& image;
    ChunkSource& source;
  } takes[] = {{0, image, source}, {2, image, source}, {3, other, otherSource}, {4, image, source}};
  for (const auto& t : takes) {
    const ChunkReader::Taken chunk = reader.take(t.c, t.source);
    EXPECT_TRUE(seen.holds(t.c, expectedChunk(plan, t.image, t.c))) << "chunk " << t.c;
    EXPECT_EQ(chunk.carried, 0) << "chunk " << t.c;
  }
}

// Takes only of the chunks a sweep has: anything else would wait for a read
// that never comes.
TEST(ChunkReaderTest, ATakeOfNoChunkOfTheSweepIsRefusedAtOnce) {
  const ScanImage image = numberedImage();
  const ScanPlan plan = planScan(inputsForSource(kSource));
  ImageSource source(image);
  ChunkReader reader(plan, [](std::int64_t, const ChunkReader::Chunk&) {});
  for (std::int64_t k = 0; k <= plan.lastChunk(); ++k) reader.take(k, source);
  for (const std::int64_t c : {plan.lastChunk() + 1, plan.lastChunk() + 5, std::int64_t{-1}})
    EXPECT_THROW(reader.take(c, source), std::out_of_range) << c;
  EXPECT_NO_THROW(reader.take(0, source));
}

// Chunk `failing` throws on its first read only: a take that swallowed the
// error and read again would see no failure.
struct FailingOnce : ChunkSource {
  explicit FailingOnce(double failing) : failing(failing) {}
  void seekToSector(double sector) override { at = sector; }
  std::size_t read(std::span<std::uint8_t> bytes) override {
    const bool fail = at >= failing && at < failing + SCAN_CHUNK_SECTORS && failures++ == 0;
    if (fail) throw std::runtime_error("device gone");
    at += static_cast<double>(bytes.size() / SECTOR_BYTES);
    return bytes.size();
  }
  double failing;
  double at = 0;
  std::atomic<int> failures = 0;
};

TEST(ChunkReaderTest, WhatTheSourceOrThePreparationThrowsReachesTheTakeOfThatChunk) {
  const ScanPlan plan = planScan(inputsForSource(kSource));
  for (const bool released : {false, true}) {
    FailingOnce source(SCAN_CHUNK_SECTORS);
    ChunkReader reader(plan, [](std::int64_t, const ChunkReader::Chunk&) {});
    EXPECT_NO_THROW(reader.take(0, source));
    if (released) {
      // The read of chunk 1 fails while nobody waits for it.
      reader.release();
      while (source.failures == 0) std::this_thread::yield();
    }
    EXPECT_THROW(reader.take(1, source), std::runtime_error) << released;
    EXPECT_NO_THROW(reader.take(1, source)) << "read again, released " << released;
  }
  const ScanImage image = numberedImage();
  ImageSource source(image);
  ChunkReader preparing(plan, [](std::int64_t c, const ChunkReader::Chunk&) {
    if (c == 2) throw std::logic_error("pass 1 failed");
  });
  preparing.take(0, source);
  preparing.take(1, source);
  EXPECT_THROW(preparing.take(2, source), std::logic_error);
}

// A geometry whose chunks go on from where the one before ended, but overlap
// it by one sector: a chunk that needs no more than that sector is not
// carried, so it must be read from its own start.
TEST(ChunkReaderTest, AChunkThatIsNotCarriedIsReadFromItsOwnStart) {
  struct Overlapping : ChunkGeometry {
    std::size_t bufferBytes() const override { return 4 * SECTOR_BYTES; }
    std::int64_t lastChunk() const override { return 1; }
    ChunkRead chunk(std::int64_t k) const override {
      ChunkRead read;
      read.sector = 3.0 * static_cast<double>(k);
      read.bytes = k == 0 ? 4 * SECTOR_BYTES : SECTOR_BYTES;
      read.carryBytes = SECTOR_BYTES;
      read.carriedSectors = 1;
      read.goesOn = true;
      return read;
    }
  };
  const ScanImage image = numberedImage();
  ImageSource source(image);
  Seen seen(2);
  ChunkReader reader(std::make_unique<Overlapping>(), seen.prepare());
  reader.take(0, source);
  EXPECT_EQ(reader.take(1, source).carried, 0);
  const auto sector3 = image.bytes().begin() + 3 * SECTOR_BYTES;
  EXPECT_TRUE(seen.holds(1, std::vector<std::uint8_t>(sector3, sector3 + SECTOR_BYTES)));
}

// A source whose reads of sectors from `gate` on wait until it is opened.
class GatedSource : public ChunkSource {
 public:
  GatedSource(const ScanImage& image, double gate) : image_(image), gate_(gate) {}
  void seekToSector(double sector) override {
    image_.seekToSector(sector);
    at_ = sector;
  }
  std::size_t read(std::span<std::uint8_t> bytes) override {
    std::unique_lock lock(mutex_);
    ++inFlight_;
    starts_.push_back(at_);
    changed_.notify_all();
    changed_.wait(lock, [&] { return at_ < gate_ || open_; });
    const std::size_t n = image_.read(bytes);
    --inFlight_;
    return n;
  }
  bool blocked() {
    std::lock_guard lock(mutex_);
    return inFlight_ > 0 && at_ >= gate_ && !open_;
  }
  void waitUntilBlocked() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return inFlight_ > 0 && at_ >= gate_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Opens the gate after `delay` unless it was opened before.
  void openAfter(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, delay, [&] { return open_; });
    open_ = true;
    changed_.notify_all();
  }
  int inFlight() {
    std::lock_guard lock(mutex_);
    return inFlight_;
  }
  std::vector<double> starts() {
    std::lock_guard lock(mutex_);
    return starts_;
  }

 private:
  ImageSource image_;
  double gate_;
  double at_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  int inFlight_ = 0;
  bool open_ = false;
  std::vector<double> starts_;
};

// The caller stops while the thread is in the middle of a read ahead (the
// window closing between chunks): the read in flight ends before the buffer
// is freed and the source goes away, and no further read starts.
TEST(ChunkReaderTest, StoppingWaitsForTheReadInFlightAndReadsNoFurther) {
  const ScanImage image = numberedImage();
  const ScanPlan plan = planScan(inputsForSource(kSource));
  for (const bool destroy : {false, true}) {
    GatedSource source(image, 2 * SCAN_CHUNK_SECTORS);
    auto reader = std::make_unique<ChunkReader>(plan, [](std::int64_t, const ChunkReader::Chunk&) {});
    reader->take(0, source);
    reader->take(1, source);  // chunk 0 is released: chunk 2 is read while the caller goes on
    source.waitUntilBlocked();
    std::thread opener([&] { source.openAfter(std::chrono::milliseconds(50)); });
    if (destroy)
      reader.reset();
    else
      reader->stop();
    EXPECT_EQ(source.inFlight(), 0) << destroy;
    opener.join();
    const std::vector<double> starts = source.starts();
    ASSERT_FALSE(starts.empty());
    EXPECT_LT(starts.back(), 3 * SCAN_CHUNK_SECTORS) << "chunk 3 was read, destroy " << destroy;
  }
}

// A read around the bad sectors of a real disk can take minutes: stopping
// asks it to end rather than waiting for it, and a later take reads again.
TEST(ChunkReaderTest, StoppingAsksTheReadInFlightToEnd) {
  const ScanImage image = numberedImage();
  const ScanPlan plan = planScan(inputsForSource(kSource));
  struct SlowSource : ImageSource {
    using ImageSource::ImageSource;
    std::size_t read(std::span<std::uint8_t> bytes) override {
      if (++reads == 3) {
        inSlowRead = true;
        // Ends when asked to, or after a fallback that fails the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!interrupted() && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        endedByInterrupt = interrupted();
        return 0;
      }
      return ImageSource::read(bytes);
    }
    std::atomic<int> reads{0};
    std::atomic<bool> inSlowRead{false};
    std::atomic<bool> endedByInterrupt{false};
  } source(image);
  Seen seen(plan.lastChunk() + 1);
  ChunkReader reader(plan, seen.prepare());
  reader.take(0, source);
  reader.take(1, source);  // chunk 2 is read meanwhile: the slow read
  while (!source.inSlowRead) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  reader.stop();
  EXPECT_TRUE(source.endedByInterrupt);
  reader.take(0, source);
  EXPECT_FALSE(source.interrupted());
  EXPECT_TRUE(seen.holds(0, expectedChunk(plan, image, 0)));
}

// A read that keeps the caller waiting does not keep it from running its
// message loop: here the callback itself lets the read go on.
TEST(ChunkReaderTest, TheCallerIsCalledBackWhileItWaits) {
  const ScanImage image = numberedImage();
  const ScanPlan plan = planScan(inputsForSource(kSource));
  GatedSource source(image, 0);
  Seen seen(plan.lastChunk() + 1);
  ChunkReader reader(plan, seen.prepare());
  bool openedWhileWaiting = false;
  std::thread fallback([&] { source.openAfter(std::chrono::seconds(10)); });
  reader.take(0, source, [&] {
    if (!source.blocked()) return;
    openedWhileWaiting = true;
    source.open();
  });
  fallback.join();
  EXPECT_TRUE(openedWhileWaiting);
  EXPECT_TRUE(seen.holds(0, expectedChunk(plan, image, 0)));
}

}  // namespace
}  // namespace fendral
