#pragma once
// Pass 3 of the by-sector sweep: joins the pages of a chunk into runs, every
// page lying 16 sectors per page number after the run's first page, bridging
// up to 100 missing page positions, and gives each closed run that passes the
// keep test to a sink. The run state carries over from chunk to chunk.
#include <cstdint>

#include "scan/chunk_arrays.h"
#include "scan/fragment.h"
#include "scan/scan_inputs.h"

namespace fendral {

// How many page positions past the current index a run looks for its next page.
inline constexpr std::int32_t RUN_SEARCH_PAGES = 100;

struct RunState {
  bool RunOpen = false;
  // Chunk index modulo 16 at which the run opened; -1 when none is open.
  std::int32_t RunPhase = -1;
  std::int32_t RunFirstPage = 0;
  std::int32_t RunLastPage = 0;
  // RunStartSector, counted in sectors from ScanStartSector.
  std::int64_t runStartOffset = 0;
  std::int32_t RunObjectId = 0;
  std::int32_t RunFileId = 0;
  std::int32_t RunMaxPrevPage = 0;
  std::int32_t RunMaxNextPage = 0;
  std::int32_t PageAtMaxNext = 0;
};

// Walks the chunk's own indices 0 to 32,767 once. Instantiated for NoYield and
// Yielder.
template <class YieldFn>
void assembleFragments(const ScanPlan& plan, const ChunkArrays& pages, RunState& run, FragmentSink& sink,
                       YieldFn& yield);

}  // namespace fendral
