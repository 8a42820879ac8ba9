#include "scan/fragment_assembly.h"

#include "scan/page_checksum.h"
#include "scan/page_confidence.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

namespace {

constexpr std::int32_t kPhaseMask = SECTORS_PER_PAGE - 1;
// Sectors from an index to the page that confirms a run ten pages on.
constexpr std::int32_t kTenPages = 10 * SECTORS_PER_PAGE;

class Assembly {
 public:
  Assembly(const ScanPlan& plan, const ChunkArrays& pages, RunState& run, FragmentSink& sink)
      : plan_(plan),
        pages_(pages),
        pageNo_(pages.pageNo.data()),
        confidence_(pages.confidence.data()),
        chunkOffset_(pages.chunkOffset),
        run_(run),
        sink_(sink) {}

  // Indices block to block + 15 in order. While a run is open only the index
  // of its phase can change anything; while none is, only indices with a page.
  void examineBlock(std::int32_t block) {
    const std::int32_t end = block + kIndexBlock;
    if (!run_.RunOpen && !anyPageInBlock(pageNo_ + block)) return;
    for (std::int32_t i = block; i < end; ++i) {
      if (run_.RunOpen) {
        const std::int32_t phaseIndex = block + run_.RunPhase;
        if (phaseIndex < i) return;
        i = phaseIndex;
      } else if (pageNo_[i] == -1) {
        continue;
      }
      examine(i);
    }
  }

 private:
  // Steps 1 to 3 at index i, again after a kept run closed there.
  void examine(std::int32_t i) {
    for (;;) {
      if (!run_.RunOpen) {
        if (pageNo_[i] == -1 || !opensRun(i)) return;
        open(i);
      }
      if ((i & kPhaseMask) != run_.RunPhase) return;
      if (extend(i)) return;
      if (!close()) return;
    }
  }

  bool opensRun(std::int32_t i) const {
    const std::int32_t n = pageNo_[i];
    const bool inSequence = pageNo_[i + SECTORS_PER_PAGE] - n == 1 || pageNo_[i + kTenPages] - n == 10;
    const bool rated = confidence_[i] == kConfirmedByChecksum || confidence_[i] == kConfirmedBySequence;
    if (!inSequence && !rated) return false;
    const std::int32_t prev = pages_.prevPageAt(i);
    const std::int32_t next = pages_.nextPageAt(i);
    const double minPage = plan_.MinPageNo;
    if (prev < minPage && next < minPage && n < minPage && n != 0) return false;
    const double maxPage = plan_.MaxPageNo;
    return !(prev >= maxPage || next >= maxPage || n >= maxPage);
  }

  void open(std::int32_t i) {
    const std::int32_t n = pageNo_[i];
    run_.RunOpen = true;
    run_.RunPhase = i & kPhaseMask;
    run_.RunFirstPage = run_.RunLastPage = n;
    run_.runStartOffset = chunkOffset_ + i;
    run_.RunObjectId = pages_.objectIdAt(i);
    // The page before may belong to the run although it could not open one.
    if (i > SECTORS_PER_PAGE && pageNo_[i - SECTORS_PER_PAGE] != -1 && n - pageNo_[i - SECTORS_PER_PAGE] == 1) {
      run_.RunFirstPage = pageNo_[i - SECTORS_PER_PAGE];
      run_.runStartOffset -= SECTORS_PER_PAGE;
    }
  }

  bool liesInRun(std::int32_t p) const {
    return pageNo_[p] != -1 &&
           chunkOffset_ + p - run_.runStartOffset == std::int64_t{SECTORS_PER_PAGE} * (pageNo_[p] - run_.RunFirstPage);
  }

  bool extend(std::int32_t i) {
    for (std::int32_t k = 0; k <= RUN_SEARCH_PAGES; ++k) {
      const std::int32_t p = i + SECTORS_PER_PAGE * k;
      if (liesInRun(p)) {
        join(p);
        return true;
      }
    }
    return false;
  }

  void join(std::int32_t p) {
    run_.RunLastPage = pageNo_[p];
    run_.RunFileId = pages_.fileIdAt(p);
    const std::int32_t prev = pages_.prevPageAt(p);
    const std::int32_t next = pages_.nextPageAt(p);
    if (prev > run_.RunMaxPrevPage) run_.RunMaxPrevPage = prev;
    if (next > run_.RunMaxNextPage) {
      run_.RunMaxNextPage = next;
      run_.PageAtMaxNext = run_.RunLastPage;
    }
  }

  // Closes the run; true when it was kept (and given to the sink).
  bool close() {
    run_.RunOpen = false;
    run_.RunPhase = -1;
    const bool kept = static_cast<std::int64_t>(run_.RunLastPage) - run_.RunFirstPage > plan_.MinFragSpan &&
                      (run_.RunLastPage >= plan_.MinPageNo || run_.RunMaxPrevPage >= plan_.MinPageNo) &&
                      run_.RunLastPage < plan_.MaxPageNo && run_.RunMaxPrevPage < plan_.MaxPageNo;
    if (kept) sink_.take(fragmentOfRun());
    run_.RunMaxPrevPage = 0;
    run_.RunMaxNextPage = 0;
    run_.PageAtMaxNext = 0;
    return kept;
  }

  Fragment fragmentOfRun() const {
    Fragment f;
    f.FragFirstPage = run_.RunFirstPage;
    f.FragLastPage = run_.RunLastPage;
    f.FragStartSector = plan_.absoluteSector(run_.runStartOffset);
    f.FragEndSector = plan_.absoluteSector(run_.runStartOffset) + (SECTORS_PER_PAGE - 1);
    f.FragObjectId = run_.RunObjectId;
    f.FragFileId = run_.RunFileId;
    f.FragMaxPrevPage = run_.RunMaxPrevPage;
    f.FragMaxNextPage = kFragMarkScore;
    f.FragPageAtMaxNext = run_.PageAtMaxNext;
    return f;
  }

  const ScanPlan& plan_;
  const ChunkArrays& pages_;
  const std::int32_t* pageNo_;
  const std::int8_t* confidence_;
  std::int64_t chunkOffset_;
  RunState& run_;
  FragmentSink& sink_;
};

}  // namespace

template <class YieldFn>
void assembleFragments(const ScanPlan& plan, const ChunkArrays& pages, RunState& run, FragmentSink& sink,
                       YieldFn& yield) {
  // Worked on a local copy so that the hot loop keeps it in registers.
  RunState local = run;
  struct WriteBack {
    RunState& to;
    const RunState& from;
    ~WriteBack() { to = from; }
  } writeBack{run, local};
  Assembly assembly(plan, pages, local, sink);
  // One yield per block of 16 indices, as in pass 2.
  for (std::int32_t block = 0; block < SCAN_CHUNK_SECTORS; block += kIndexBlock) {
    yield();
    assembly.examineBlock(block);
  }
}

template void assembleFragments<NoYield>(const ScanPlan&, const ChunkArrays&, RunState&, FragmentSink&, NoYield&);
template void assembleFragments<Yielder>(const ScanPlan&, const ChunkArrays&, RunState&, FragmentSink&, Yielder&);

}  // namespace fendral
