#pragma once
// Reads the chunks of a sweep (by sector or by cluster) on a thread of its
// own, and runs there, right after each read, all that the sweep needs of the
// chunk's bytes (pass 1, the cluster probes): the bytes are tested on the
// core that copied them, while they are still in its cache, and never cross
// to another core. Handing a freshly copied chunk to another core costs more
// than the tests it would hide, and a second buffer costs more than it
// overlaps: with two, the copy's target no longer stays in the cache. So there
// is one buffer, free again as soon as a chunk is prepared, and what the
// preparation found goes to the caller in small per-chunk results. The tests
// that follow, the yields and whatever they touch stay on the caller's thread,
// which keeps its message loop running while it waits for a chunk.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "scan/chunk_buffer.h"
#include "scan/chunk_geometry.h"
#include "scan/chunk_source.h"
#include "scan/scan_inputs.h"
#include "sources/yield.h"

namespace fendral {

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
  // A chunk as read, handed to the preparation.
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

  // Runs on the reader's thread right after chunk c is read: all the sweep
  // needs of the chunk's bytes, which nobody sees after it. It writes the
  // chunk's results into slot c % kSlots of the caller's, which the caller
  // reads after the take of chunk c and until it releases that chunk. What it
  // throws reaches the take of chunk c.
  using Prepare = std::function<void(std::int64_t c, const Chunk& chunk)>;
  // The reader prepares chunk c + 1 while the caller works on chunk c.
  static constexpr int kSlots = 2;

  // The chunks of a by-sector sweep, each with its look-ahead.
  ChunkReader(const ScanPlan& plan, Prepare prepare);
  ChunkReader(std::unique_ptr<const ChunkGeometry> geometry, Prepare prepare);
  // Waits for the read in flight (asked to end soon: see ChunkSource::interrupt),
  // then ends the thread and frees the buffer.
  ~ChunkReader();
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  struct Taken {
    std::int32_t carried = 0;
    std::size_t delivered = 0;
  };

  // Chunk c from `source`, read and prepared, waiting until it is; c must lie
  // from 0 to the geometry's lastChunk(), anything else throws
  // std::out_of_range at once. Taken in sequence from one source, the chunk
  // before is released and the chunks after c are read and prepared while
  // the caller works on this one; any other call stops the reading and starts
  // again at c. The source must stay valid, and be read by nobody else, until
  // stop(), the destructor, or a take from another source. Rethrows what the
  // source or the preparation threw for chunk c; the take after that starts
  // again. While the chunk is not there yet, `whileWaiting` is called every
  // few milliseconds.
  Taken take(std::int64_t c, ChunkSource& source, const std::function<void()>& whileWaiting = {});

  // The caller is done with the results of the chunk it took last.
  void release();

  // Waits for the read in flight, asked to end soon, and reads no further.
  void stop();

  // Stops the reading and gives the buffer to a caller that fills it itself.
  std::span<std::uint8_t> callerBuffer();

 private:
  enum class Use { Free, Ready, Taken };
  struct Slot {
    Use use = Use::Free;
    std::int64_t chunk = -1;
    Taken taken;
  };

  Slot& slotOf(std::int64_t c) { return slots_[static_cast<std::size_t>(c) % slots_.size()]; }
  bool mayRead() { return reading_ && next_ <= last_ && slotOf(next_).use == Use::Free; }
  void run();
  // Under the lock: waits for the read in flight, forgets the sequence.
  void stopLocked(std::unique_lock<std::mutex>& lock);

  const std::unique_ptr<const ChunkGeometry> geometry_;
  const Prepare prepare_;

  std::mutex mutex_;
  std::condition_variable readerWake_;
  std::condition_variable chunkDone_;
  // Everything below is guarded by mutex_, but for the bytes of the buffer,
  // which only the thread touches while it reads.
  std::optional<ChunkBuffer> buffer_;  // made when first read into
  std::array<Slot, kSlots> slots_;
  bool inFlight_ = false;          // the thread reads or prepares a chunk
  ChunkSource* source_ = nullptr;  // the sequence's source
  bool reading_ = false;           // the thread may read chunk next_
  std::int64_t next_ = 0;          // the next chunk the thread reads
  std::int64_t last_ = -1;         // the last chunk it reads
  std::int64_t expected_ = -1;     // the chunk a take in sequence asks for
  bool previousWhole_ = false;     // chunk next_ - 1 was read whole: its look-ahead may move, the reads go on
  bool quit_ = false;
  std::exception_ptr failure_;  // of chunk next_, which the thread reads no further
  std::thread thread_;
};

}  // namespace fendral
