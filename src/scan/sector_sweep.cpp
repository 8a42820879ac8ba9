#include "scan/sector_sweep.h"

#include <algorithm>

#include "scan/no_yield.h"
#include "scan/page_confidence.h"
#include "scan/page_recognition.h"
#include "window/yield.h"

namespace fendral {

SectorSweep::SectorSweep(const ScanPlan& plan)
    : plan_(plan), buffer_(static_cast<std::size_t>(plan.chunkReadBytes())), arrays_(plan.ChunkSpan) {}

void SectorSweep::clearUndelivered(std::size_t deliveredBytes) {
  if (deliveredBytes < buffer_.size()) std::fill(buffer_.begin() + deliveredBytes, buffer_.end(), 0);
}

template <class YieldFn>
void SectorSweep::sweepChunk(std::int64_t c, FragmentSink& sink, YieldFn& yield) {
  recognisePages(plan_, c, buffer_, arrays_, yield);
  ratePages(plan_, buffer_, arrays_, yield);
  assembleFragments(plan_, arrays_, run_, sink, yield);
}

template void SectorSweep::sweepChunk<NoYield>(std::int64_t, FragmentSink&, NoYield&);
template void SectorSweep::sweepChunk<Yielder>(std::int64_t, FragmentSink&, Yielder&);

}  // namespace fendral
