#include "scan/chunk_reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "scan/page_checksum.h"
#include "scan/page_recognition.h"

namespace fendral {

namespace {

// How long a take waits between two calls of its caller's whileWaiting.
constexpr std::chrono::milliseconds kWaitSlice{2};

struct Fill {
  std::int32_t carried = 0;
  std::size_t delivered = 0;
  bool whole = false;  // every byte of the buffer was delivered
};

// Chunk k into `into` as the geometry lays it out: at most one seek and one
// read. Bytes the read does not deliver count as zero where the geometry says
// so, so that no earlier chunk's bytes are ever taken for this chunk's
// sectors. `previousWhole`: `into` holds chunk k - 1, read whole.
Fill readChunk(const ChunkRead& chunk, ChunkSource& source, std::span<std::uint8_t> into, bool previousWhole) {
  const std::size_t needed = std::min(into.size(), chunk.bytes);
  // The look-ahead of a chunk read whole is the start of this one: moving it
  // costs less than reading it again from the source, and pass 1 keeps what
  // it found there.
  const bool carry = previousWhole && chunk.carryBytes > 0 && needed > chunk.carryBytes;
  const std::size_t kept = carry ? chunk.carryBytes : 0;
  if (carry) std::memmove(into.data(), into.data() + (into.size() - kept), kept);
  std::size_t delivered = kept;
  if (needed > kept && chunk.read) {
    // Where the chunk before ended is where this one goes on only when its
    // trailing bytes, if it has any to pass on, were carried.
    if (!(chunk.goesOn && previousWhole && kept == chunk.carryBytes))
      source.seekToSector(chunk.sector + static_cast<double>(kept / SECTOR_BYTES));
    // One large read: smaller ones cost more in system calls than they save
    // in cache misses.
    delivered += std::min(needed - kept, source.read(into.subspan(kept, needed - kept)));
  }
  if (chunk.zeroShort && delivered < needed)
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(delivered), into.begin() + static_cast<std::ptrdiff_t>(needed),
              0);
  return {carry ? chunk.carriedSectors : 0, delivered, delivered == into.size()};
}

// The by-sector sweep's chunks: each read with its look-ahead. Only the
// sectors that may start a page and the 15 after each are looked at, so the
// read stops there; a chunk wholly at or beyond ScanEndSector (the sweep's
// last two always are) needs no bytes at all.
class SectorChunks : public ChunkGeometry {
 public:
  explicit SectorChunks(const ScanPlan& plan) : plan_(plan) {}
  std::size_t bufferBytes() const override { return static_cast<std::size_t>(plan_.chunkReadBytes()); }
  std::int64_t lastChunk() const override { return plan_.lastChunk(); }
  ChunkRead chunk(std::int64_t k) const override {
    const std::size_t takeable = static_cast<std::size_t>(takeableSectors(plan_, k));
    const std::size_t ownBytes = std::size_t{SCAN_CHUNK_SECTORS} * SECTOR_BYTES;
    ChunkRead read;
    read.sector = plan_.chunkStartSector(k);
    read.bytes = (takeable + SECTORS_PER_PAGE) * SECTOR_BYTES;
    read.read = takeable > 0;
    read.zeroShort = true;
    read.carryBytes = bufferBytes() - ownBytes;
    read.carriedSectors = plan_.ChunkSpan - SCAN_CHUNK_SECTORS;
    return read;
  }

 private:
  const ScanPlan plan_;
};

}  // namespace

ChunkReader::ChunkReader(const ScanPlan& plan, Prepare prepare)
    : ChunkReader(std::make_unique<SectorChunks>(plan), std::move(prepare)) {}

ChunkReader::ChunkReader(std::unique_ptr<const ChunkGeometry> geometry, Prepare prepare)
    : geometry_(std::move(geometry)), prepare_(std::move(prepare)) {
  thread_ = std::thread([this] { run(); });
}

ChunkReader::~ChunkReader() {
  {
    std::unique_lock lock(mutex_);
    stopLocked(lock);
    quit_ = true;
  }
  readerWake_.notify_one();
  thread_.join();
}

void ChunkReader::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    readerWake_.wait(lock, [this] { return quit_ || mayRead(); });
    if (quit_) return;
    const std::int64_t k = next_;
    const bool previousWhole = previousWhole_;
    const bool more = k < last_;
    ChunkSource& source = *source_;
    inFlight_ = true;
    lock.unlock();
    Fill fill;
    std::exception_ptr failure;
    try {
      // The buffer is made when it is first read into, here rather than on
      // the caller's thread: mapping a chunk's memory takes tens of
      // milliseconds at times, and the caller goes on yielding meanwhile.
      if (!buffer_) buffer_.emplace(geometry_->bufferBytes());
      const std::span<std::uint8_t> bytes = buffer_->bytes();
      fill = readChunk(geometry_->chunk(k), source, bytes, previousWhole);
      if (more) {
        // A disk goes on reading the next chunk while this one is tested.
        const ChunkRead after = geometry_->chunk(k + 1);
        if (after.read) source.willRead(after.sector, std::min(after.bytes, bytes.size()));
      }
      if (prepare_) prepare_(k, Chunk{bytes, fill.carried, fill.delivered});
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    inFlight_ = false;
    if (failure) {
      failure_ = failure;
      reading_ = false;  // nothing after a chunk that failed
    } else {
      Slot& slot = slotOf(k);
      slot.use = Use::Ready;
      slot.chunk = k;
      slot.taken = {fill.carried, fill.delivered};
      previousWhole_ = fill.whole;
      ++next_;
    }
    chunkDone_.notify_all();
  }
}

void ChunkReader::stopLocked(std::unique_lock<std::mutex>& lock) {
  reading_ = false;
  if (source_ && inFlight_) source_->interrupt();
  chunkDone_.wait(lock, [this] { return !inFlight_; });
  for (Slot& slot : slots_) slot = Slot{};
  source_ = nullptr;
  expected_ = -1;
  previousWhole_ = false;
  failure_ = nullptr;
}

ChunkReader::Taken ChunkReader::take(std::int64_t c, ChunkSource& source, const std::function<void()>& whileWaiting) {
  if (c < 0 || c > geometry_->lastChunk()) throw std::out_of_range("no such chunk in this sweep");
  std::unique_lock lock(mutex_);
  if (&source != source_ || c != expected_) {
    stopLocked(lock);
    source.resume();
    source_ = &source;
    reading_ = true;
    next_ = c;
    last_ = geometry_->lastChunk();
  } else if (Slot& before = slotOf(c - 1); before.use == Use::Taken) {
    before.use = Use::Free;  // the caller is done with chunk c - 1
  }
  readerWake_.notify_one();
  Slot& slot = slotOf(c);
  const auto ready = [&] { return slot.use == Use::Ready && slot.chunk == c; };
  while (!chunkDone_.wait_for(lock, kWaitSlice, [&] { return ready() || failure_; })) {
    if (!whileWaiting) continue;
    lock.unlock();
    whileWaiting();
    lock.lock();
  }
  if (!ready()) {
    const std::exception_ptr failure = failure_;
    stopLocked(lock);
    std::rethrow_exception(failure);
  }
  slot.use = Use::Taken;
  expected_ = c + 1;
  return slot.taken;
}

void ChunkReader::release() {
  {
    std::lock_guard lock(mutex_);
    if (expected_ < 1) return;
    Slot& slot = slotOf(expected_ - 1);
    if (slot.use != Use::Taken) return;
    slot.use = Use::Free;
  }
  readerWake_.notify_one();
}

void ChunkReader::stop() {
  std::unique_lock lock(mutex_);
  stopLocked(lock);
}

std::span<std::uint8_t> ChunkReader::callerBuffer() {
  std::unique_lock lock(mutex_);
  stopLocked(lock);
  if (!buffer_) buffer_.emplace(geometry_->bufferBytes());
  return buffer_->bytes();
}

}  // namespace fendral
