/*
 * Runs the by-sector sweep chunk by chunk. Each chunk's bytes go through page recognition and
 * checking, then rating and fragment assembly into the sink, with run_ carrying the open run from
 * one chunk to the next. One overload takes chunks from a ChunkReader, which recognises them
 * through a callback. The other works on chunkBuffer on the caller's thread.
 */
#include "scan/sector_sweep.h"

#include <algorithm>

#include "scan/page_checksum.h"
#include "scan/page_confidence.h"
#include "scan/page_recognition.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

SectorSweep::SectorSweep(const ScanPlan& plan)
    : plan_(plan),
      arrays_{ChunkArrays(plan.ChunkSpan), ChunkArrays(plan.ChunkSpan)},
      reader_(plan, [this](std::int64_t c, const ChunkReader::Chunk& chunk) { recognise(c, chunk); }) {}

void SectorSweep::recognise(std::int64_t c, const ChunkReader::Chunk& chunk) {
  ChunkArrays& arrays = arraysOf(c);
  // Entries that pass 1 filled past sector 32,768 of chunk c - 1 are copied to the front of chunk
  // c, so arraysOf(c - 1) must not be the arrays being filled.
  if (chunk.carried > 0) {
    // What pass 1 found in the look-ahead of chunk c - 1 moves with its bytes.
    const ChunkArrays& before = arraysOf(c - 1);
    std::copy_n(before.pageNo.begin() + SCAN_CHUNK_SECTORS, chunk.carried, arrays.pageNo.begin());
    std::copy_n(before.fields.begin() + SCAN_CHUNK_SECTORS, chunk.carried, arrays.fields.begin());
  }
  // The caller's thread yields while it waits for the chunk.
  NoYield none;
  recognisePages(plan_, c, chunk.bytes, arrays, chunk.carried, none);
  checkPages(plan_, chunk.bytes, arrays);
}

template <class YieldFn>
void SectorSweep::sweepChunk(std::int64_t c, ChunkSource& source, FragmentSink& sink, YieldFn& yield) {
  yield();
  reader_.take(c, source, yieldWhileWaiting(yield));
  yield();
  rateAndAssemble(c, sink, yield);
  reader_.release();
}

template <class YieldFn>
void SectorSweep::sweepChunk(std::int64_t c, FragmentSink& sink, YieldFn& yield) {
  const std::span<const std::uint8_t> bytes = chunkBuffer();
  recognisePages(plan_, c, bytes, arraysOf(c), yield);
  checkPages(plan_, bytes, arraysOf(c));
  rateAndAssemble(c, sink, yield);
}

template <class YieldFn>
void SectorSweep::rateAndAssemble(std::int64_t c, FragmentSink& sink, YieldFn& yield) {
  ratePages(plan_, arraysOf(c), yield);
  assembleFragments(plan_, arraysOf(c), run_, sink, yield);
}

// The templates are defined in this file, so these explicit instantiations are the only yield
// types that link.
template void SectorSweep::sweepChunk<NoYield>(std::int64_t, ChunkSource&, FragmentSink&, NoYield&);
template void SectorSweep::sweepChunk<Yielder>(std::int64_t, ChunkSource&, FragmentSink&, Yielder&);
template void SectorSweep::sweepChunk<NoYield>(std::int64_t, FragmentSink&, NoYield&);
template void SectorSweep::sweepChunk<Yielder>(std::int64_t, FragmentSink&, Yielder&);

}  // namespace fendral
