#pragma once
// One by-sector sweep without its device and its window: owns the chunk
// reader, the chunk arrays and the run state, takes each chunk from a
// ChunkSource and runs passes 1 to 3 on it: pass 1, with all that passes 2
// and 3 need of the chunk's bytes, on the reader's thread right after the
// read; passes 2 and 3 on the caller's, from the chunk arrays alone, while the
// next chunk is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "scan/chunk_arrays.h"
#include "scan/chunk_reader.h"
#include "scan/chunk_source.h"
#include "scan/fragment.h"
#include "scan/fragment_assembly.h"
#include "scan/scan_inputs.h"

namespace fendral {

class SectorSweep {
 public:
  // Allocates the chunk storage once for the whole sweep.
  explicit SectorSweep(const ScanPlan& plan);

  const ScanPlan& plan() const { return plan_; }

  // Chunk c (0 to plan().lastChunk()): one seek to its start sector, one read
  // of plan().chunkReadBytes() bytes (fewer where the chunk reaches
  // ScanEndSector: none of the bytes beyond it are looked at), passes 1 to 3.
  // Bytes the read does not deliver count as zero, so that no earlier chunk's
  // bytes are ever taken for this chunk's sectors. The read and pass 1 are
  // made on the sweep's own thread, chunk c + 1 while passes 2 and 3 run on
  // chunk c: the source must outlive the sweep (or the next call with another
  // source) and be read by nobody else meanwhile. Instantiated for NoYield and
  // Yielder.
  template <class YieldFn>
  void sweepChunk(std::int64_t c, ChunkSource& source, FragmentSink& sink, YieldFn& yield);

  // Passes 1 to 3 over chunkBuffer() as it stands, as chunk c (a caller that
  // fills the buffer itself uses only this one).
  template <class YieldFn>
  void sweepChunk(std::int64_t c, FragmentSink& sink, YieldFn& yield);

  // Stops the reading ahead: the buffer is the caller's to fill.
  std::span<std::uint8_t> chunkBuffer() { return reader_.callerBuffer(); }
  const RunState& runState() const { return run_; }

 private:
  // Pass 1 over chunk c as read, on the reader's thread.
  void recognise(std::int64_t c, const ChunkReader::Chunk& chunk);
  template <class YieldFn>
  void rateAndAssemble(std::int64_t c, FragmentSink& sink, YieldFn& yield);
  // The arrays of chunk c: the reader fills those of chunk c + 1 while passes
  // 2 and 3 read these.
  ChunkArrays& arraysOf(std::int64_t c) { return arrays_[static_cast<std::size_t>(c) % arrays_.size()]; }

  ScanPlan plan_;
  std::array<ChunkArrays, ChunkReader::kSlots> arrays_;
  RunState run_;
  ChunkReader reader_;
};

}  // namespace fendral
