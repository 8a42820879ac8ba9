#pragma once
// Reads the chunks of a sweep (by sector or by cluster) on a thread of its
// own, one chunk ahead of the tests: while chunk c is tested, chunk c + 1 is
// read into the other buffer, so that the copy out of the source and the tests
// overlap. The thread only reads bytes through the ChunkSource; the tests, the
// yields and whatever they touch stay on the caller's thread.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "scan/chunk_buffer.h"
#include "scan/chunk_geometry.h"
#include "scan/chunk_source.h"
#include "scan/scan_inputs.h"
#include "sources/yield.h"

namespace fendral {

// Two buffers, or one where a second one would cost too much memory (a
// look-ahead of thousands of pages): then each chunk is read only once the
// passes are done with the one before, as without the thread.
int readAheadBuffers(std::size_t bufferBytes);
int readAheadBuffers(const ScanPlan& plan);

// A read that keeps a sweep waiting (a slow or failing disk, memory mapped for
// the first time) does not keep the message loop waiting: as many yields as
// make the window look at its clock once.
template <class YieldFn>
std::function<void()> yieldWhileWaiting(YieldFn& yield) {
  return [&yield] {
    for (std::uint64_t k = 0; k < Yielder::kCallsPerClockRead; ++k) yield();
  };
}

class ChunkReader {
 public:
  // The chunks of a by-sector sweep, each with its look-ahead.
  ChunkReader(const ScanPlan& plan, int buffers);
  ChunkReader(std::unique_ptr<const ChunkGeometry> geometry, int buffers);
  // Waits for the read in flight, then ends the thread and frees the buffers.
  ~ChunkReader();
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  struct Chunk {
    // The geometry's bufferBytes() bytes; those the read did not deliver are
    // zero up to where the sweep stops looking when the geometry asks for it,
    // what lies beyond is unspecified.
    std::span<const std::uint8_t> bytes;
    // Leading sectors that are the look-ahead of chunk c - 1, moved to the
    // front rather than read again: pass 1 keeps what it found in them.
    std::int32_t carried = 0;
    // Leading bytes that hold this chunk's own bytes, carried ones included.
    std::size_t delivered = 0;
  };

  // Chunk c (0 to the geometry's lastChunk()) from `source`, waiting until it is read.
  // The buffer of the chunk taken before is handed back, and the thread goes
  // on with the chunks after c while the caller tests this one. Taken in
  // sequence, from one source, the chunks are read one ahead; any other call
  // stops the reading and starts again at c. The source must stay valid, and
  // be read by nobody else, until stop(), the destructor, or a take from
  // another source. Rethrows what the source threw. While the chunk is not
  // there yet, `whileWaiting` is called every few milliseconds.
  Chunk take(std::int64_t c, ChunkSource& source, const std::function<void()>& whileWaiting = {});

  // Waits for the read in flight and reads no further.
  void stop();

  // Stops the reading and gives the first buffer to a caller that fills it itself.
  std::span<std::uint8_t> callerBuffer();

 private:
  enum class Use { Free, Reading, Ready, Taken };
  struct Slot {
    std::optional<ChunkBuffer> buffer;  // made when first read into
    Use use = Use::Free;
    std::int64_t chunk = -1;
    std::int32_t carried = 0;
    std::size_t delivered = 0;
  };

  Slot& slotOf(std::int64_t c) { return slots_[static_cast<std::size_t>(c) % slots_.size()]; }
  bool mayRead();
  void run();
  // Under the lock: waits for the read in flight, frees every slot.
  void stopLocked(std::unique_lock<std::mutex>& lock);

  const std::unique_ptr<const ChunkGeometry> geometry_;

  std::mutex mutex_;
  std::condition_variable readerWake_;
  std::condition_variable chunkDone_;
  // Everything below is guarded by mutex_, but for the bytes of a slot that
  // is being read into.
  std::vector<Slot> slots_;
  ChunkSource* source_ = nullptr;  // null: nothing to read
  std::int64_t next_ = 0;          // the next chunk the thread reads
  std::int64_t last_ = -1;         // the last chunk it reads
  std::int64_t expected_ = -1;     // the chunk a take in sequence asks for
  bool previousWhole_ = false;     // chunk next_ - 1 was read whole: its look-ahead may move, the reads go on
  bool quit_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace fendral
