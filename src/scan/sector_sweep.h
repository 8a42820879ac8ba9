#pragma once
// One by-sector sweep without its device and its window: owns the chunk buffer,
// the chunk arrays and the run state, and runs passes 1 to 3 on each chunk the
// caller has read into the buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "scan/chunk_arrays.h"
#include "scan/fragment.h"
#include "scan/fragment_assembly.h"
#include "scan/scan_inputs.h"

namespace fendral {

class SectorSweep {
 public:
  // Allocates the chunk storage once for the whole sweep.
  explicit SectorSweep(const ScanPlan& plan);

  const ScanPlan& plan() const { return plan_; }
  // Read plan().chunkReadBytes() bytes of chunk c into this before sweepChunk(c).
  std::span<std::uint8_t> chunkBuffer() { return buffer_; }
  // After a short or failed read: the bytes not delivered become zero, so that
  // an earlier chunk's bytes are never taken for this chunk's sectors.
  void clearUndelivered(std::size_t deliveredBytes);

  // Passes 1, 2 and 3 over the buffer as chunk c (0 to plan().lastChunk()).
  // Instantiated for NoYield and Yielder.
  template <class YieldFn>
  void sweepChunk(std::int64_t c, FragmentSink& sink, YieldFn& yield);

  const ChunkArrays& arrays() const { return arrays_; }
  const RunState& runState() const { return run_; }

 private:
  ScanPlan plan_;
  std::vector<std::uint8_t> buffer_;
  ChunkArrays arrays_;
  RunState run_;
};

}  // namespace fendral
