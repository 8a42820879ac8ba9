#include "scan/chunk_reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "scan/page_checksum.h"
#include "scan/page_recognition.h"

namespace fendral {

namespace {

// Above this a chunk gets one buffer: a look-ahead of some 14,000 pages.
constexpr std::int64_t kMaxReadAheadBytes = std::int64_t{256} << 20;
// How long a take waits between two calls of its caller's whileWaiting.
constexpr std::chrono::milliseconds kWaitSlice{2};

struct Fill {
  std::int32_t carried = 0;
  bool whole = false;  // every byte of the buffer was delivered
};

// Chunk k into `into`: one seek to its start sector, one read of the bytes the
// sweep looks at. Only the sectors that may start a page and the 15 after each
// are, so the read stops there; a chunk wholly at or beyond ScanEndSector (the
// sweep's last two always are) needs no bytes at all. Bytes the read does not
// deliver count as zero, so that no earlier chunk's bytes are ever taken for
// this chunk's sectors. `previous`: the buffer of chunk k - 1 when that one was
// read whole (it may be `into` itself), else null.
Fill readChunk(const ScanPlan& plan, std::int64_t k, ChunkSource& source, std::span<std::uint8_t> into,
               const std::uint8_t* previous) {
  const std::size_t takeable = static_cast<std::size_t>(takeableSectors(plan, k));
  const std::size_t needed = std::min(into.size(), (takeable + SECTORS_PER_PAGE) * SECTOR_BYTES);
  // The look-ahead of a chunk read whole is the start of this one: moving it
  // costs less than reading it again from the source, and pass 1 keeps what
  // it found there.
  const std::size_t ownBytes = std::size_t{SCAN_CHUNK_SECTORS} * SECTOR_BYTES;
  const bool carry = previous != nullptr && needed > into.size() - ownBytes;
  const std::size_t kept = carry ? into.size() - ownBytes : 0;
  if (carry) std::memmove(into.data(), previous + ownBytes, kept);
  std::size_t delivered = kept;
  if (needed > kept && takeable > 0) {
    // One large read: smaller ones cost more in system calls than they save
    // in cache misses, since the copy from the page cache does not stay cached.
    source.seekToSector(plan.chunkStartSector(k) + static_cast<double>(kept / SECTOR_BYTES));
    delivered += std::min(needed - kept, source.read(into.subspan(kept, needed - kept)));
  }
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(delivered), into.begin() + static_cast<std::ptrdiff_t>(needed),
            0);
  return {carry ? plan.ChunkSpan - SCAN_CHUNK_SECTORS : 0, delivered == into.size()};
}

}  // namespace

int readAheadBuffers(const ScanPlan& plan) { return plan.chunkReadBytes() <= kMaxReadAheadBytes ? 2 : 1; }

ChunkReader::ChunkReader(const ScanPlan& plan, int buffers) : plan_(plan), slots_(std::max(buffers, 1)) {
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
      if (!slot.buffer) slot.buffer.emplace(static_cast<std::size_t>(plan_.chunkReadBytes()));
      fill = readChunk(plan_, k, source, slot.buffer->bytes(), previous);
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
    last_ = std::max(plan_.lastChunk(), c);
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
  return {slot.buffer->bytes(), slot.carried};
}

void ChunkReader::stop() {
  std::unique_lock lock(mutex_);
  stopLocked(lock);
}

std::span<std::uint8_t> ChunkReader::callerBuffer() {
  std::unique_lock lock(mutex_);
  stopLocked(lock);
  Slot& first = slots_.front();
  if (!first.buffer) first.buffer.emplace(static_cast<std::size_t>(plan_.chunkReadBytes()));
  return first.buffer->bytes();
}

}  // namespace fendral
