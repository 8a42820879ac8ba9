#include "scan/sector_sweep.h"

#include <algorithm>

#include "scan/page_checksum.h"
#include "scan/page_confidence.h"
#include "scan/page_recognition.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

SectorSweep::SectorSweep(const ScanPlan& plan)
    : plan_(plan), arrays_(plan.ChunkSpan), reader_(plan, [this](std::int64_t c, const ChunkReader::Chunk& chunk) {
        recognise(c, chunk);
      }) {}

void SectorSweep::recognise(std::int64_t c, const ChunkReader::Chunk& chunk) {
  if (chunk.carried > 0) {
    // What pass 1 found in the look-ahead of chunk c - 1 moves with its bytes.
    std::int32_t* pageNo = arrays_.pageNo.data();
    std::copy(pageNo + SCAN_CHUNK_SECTORS, pageNo + SCAN_CHUNK_SECTORS + chunk.carried, pageNo);
  }
  // The caller's thread yields while it waits for the chunk.
  NoYield none;
  recognisePages(plan_, c, chunk.bytes, arrays_, chunk.carried, none);
}

template <class YieldFn>
void SectorSweep::sweepChunk(std::int64_t c, ChunkSource& source, FragmentSink& sink, YieldFn& yield) {
  yield();
  const ChunkReader::Chunk chunk = reader_.take(c, source, yieldWhileWaiting(yield));
  yield();
  rateAndAssemble(chunk.bytes, sink, yield);
  reader_.release();
}

template <class YieldFn>
void SectorSweep::sweepChunk(std::int64_t c, FragmentSink& sink, YieldFn& yield) {
  const std::span<const std::uint8_t> bytes = chunkBuffer();
  recognisePages(plan_, c, bytes, arrays_, yield);
  rateAndAssemble(bytes, sink, yield);
}

template <class YieldFn>
void SectorSweep::rateAndAssemble(std::span<const std::uint8_t> bytes, FragmentSink& sink, YieldFn& yield) {
  ratePages(plan_, bytes, arrays_, yield);
  assembleFragments(plan_, arrays_, run_, sink, yield);
}

template void SectorSweep::sweepChunk<NoYield>(std::int64_t, ChunkSource&, FragmentSink&, NoYield&);
template void SectorSweep::sweepChunk<Yielder>(std::int64_t, ChunkSource&, FragmentSink&, Yielder&);
template void SectorSweep::sweepChunk<NoYield>(std::int64_t, FragmentSink&, NoYield&);
template void SectorSweep::sweepChunk<Yielder>(std::int64_t, FragmentSink&, Yielder&);

}  // namespace fendral
