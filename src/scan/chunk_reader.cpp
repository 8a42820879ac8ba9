#include "scan/chunk_reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "scan/page_checksum.h"
#include "scan/page_recognition.h"

namespace fendral {

namespace {

// Above this a chunk gets one buffer: a look-ahead of some 14,000 pages.
constexpr std::size_t kMaxReadAheadBytes = std::size_t{256} << 20;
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
// sectors. `previous`: the buffer of chunk k - 1 when that one was read whole
// (it may be `into` itself), else null.
Fill readChunk(const ChunkRead& chunk, ChunkSource& source, std::span<std::uint8_t> into,
               const std::uint8_t* previous) {
  const std::size_t needed = std::min(into.size(), chunk.bytes);
  // The look-ahead of a chunk read whole is the start of this one: moving it
  // costs less than reading it again from the source, and pass 1 keeps what
  // it found there.
  const bool carry = previous != nullptr && chunk.carryBytes > 0 && needed > chunk.carryBytes;
  const std::size_t kept = carry ? chunk.carryBytes : 0;
  if (carry) std::memmove(into.data(), previous + (into.size() - kept), kept);
  std::size_t delivered = kept;
  if (needed > kept && chunk.read) {
    // One large read: smaller ones cost more in system calls than they save
    // in cache misses, since the copy from the page cache does not stay cached.
    if (!(chunk.goesOn && previous != nullptr))
      source.seekToSector(chunk.sector + static_cast<double>(kept / SECTOR_BYTES));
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

int readAheadBuffers(std::size_t bufferBytes) { return bufferBytes <= kMaxReadAheadBytes ? 2 : 1; }

int readAheadBuffers(const ScanPlan& plan) { return readAheadBuffers(static_cast<std::size_t>(plan.chunkReadBytes())); }

ChunkReader::ChunkReader(const ScanPlan& plan, int buffers)
    : ChunkReader(std::make_unique<SectorChunks>(plan), buffers) {}

ChunkReader::ChunkReader(std::unique_ptr<const ChunkGeometry> geometry, int buffers)
    : geometry_(std::move(geometry)), slots_(std::max(buffers, 1)) {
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

bool ChunkReader::mayRead() { return source_ != nullptr && next_ <= last_ && slotOf(next_).use == Use::Free; }

void ChunkReader::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    readerWake_.wait(lock, [this] { return quit_ || mayRead(); });
    if (quit_) return;
    const std::int64_t k = next_;
    Slot& slot = slotOf(k);
    const std::uint8_t* previous = previousWhole_ ? slotOf(k - 1).buffer->bytes().data() : nullptr;
    ChunkSource& source = *source_;
    slot.use = Use::Reading;
    lock.unlock();
    Fill fill;
    std::exception_ptr failure;
    try {
      // Each buffer is made when it is first read into, here rather than on
      // the caller's thread: mapping a chunk's memory takes tens of
      // milliseconds at times, and so the first chunk waits for one buffer only.
      if (!slot.buffer) slot.buffer.emplace(geometry_->bufferBytes());
      fill = readChunk(geometry_->chunk(k), source, slot.buffer->bytes(), previous);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      slot.use = Use::Free;
      failure_ = failure;
      source_ = nullptr;  // nothing after a chunk that failed
    } else {
      slot.use = Use::Ready;
      slot.chunk = k;
      slot.carried = fill.carried;
      slot.delivered = fill.delivered;
      previousWhole_ = fill.whole;
      ++next_;
    }
    chunkDone_.notify_all();
  }
}

void ChunkReader::stopLocked(std::unique_lock<std::mutex>& lock) {
  source_ = nullptr;
  chunkDone_.wait(lock, [this] {
    return std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.use == Use::Reading; });
  });
  for (Slot& slot : slots_) {
    slot.use = Use::Free;
    slot.chunk = -1;
  }
  expected_ = -1;
  previousWhole_ = false;
}

ChunkReader::Chunk ChunkReader::take(std::int64_t c, ChunkSource& source, const std::function<void()>& whileWaiting) {
  std::unique_lock lock(mutex_);
  if (&source != source_ || c != expected_) {
    stopLocked(lock);
    failure_ = nullptr;
    source_ = &source;
    next_ = c;
    last_ = std::max(geometry_->lastChunk(), c);
  } else if (Slot& before = slotOf(c - 1); before.use == Use::Taken) {
    before.use = Use::Free;  // the passes are done with chunk c - 1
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
    failure_ = nullptr;
    std::rethrow_exception(failure);
  }
  slot.use = Use::Taken;
  expected_ = c + 1;
  return {slot.buffer->bytes(), slot.carried, slot.delivered};
}

void ChunkReader::stop() {
  std::unique_lock lock(mutex_);
  stopLocked(lock);
}

std::span<std::uint8_t> ChunkReader::callerBuffer() {
  std::unique_lock lock(mutex_);
  stopLocked(lock);
  Slot& first = slots_.front();
  if (!first.buffer) first.buffer.emplace(geometry_->bufferBytes());
  return first.buffer->bytes();
}

}  // namespace fendral
