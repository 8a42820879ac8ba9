#include "scan/sector_sweep.h"

#include <algorithm>
#include <cstring>

#include "scan/page_checksum.h"
#include "scan/page_confidence.h"
#include "scan/page_recognition.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

SectorSweep::SectorSweep(const ScanPlan& plan)
    : plan_(plan), buffer_(static_cast<std::size_t>(plan.chunkReadBytes())), arrays_(plan.ChunkSpan) {}

template <class YieldFn>
void SectorSweep::sweepChunk(std::int64_t c, ChunkSource& source, FragmentSink& sink, YieldFn& yield) {
  const std::span<std::uint8_t> bytes = buffer_.bytes();
  // Only the sectors that may start a page and the 15 after each are ever
  // looked at, so the read stops there; a chunk wholly at or beyond
  // ScanEndSector (the sweep's last two always are) needs no bytes at all.
  const std::size_t takeable = static_cast<std::size_t>(takeableSectors(plan_, c));
  const std::size_t needed = std::min(bytes.size(), (takeable + SECTORS_PER_PAGE) * SECTOR_BYTES);
  // The look-ahead of a chunk read whole is the start of the next one: move
  // it, with what pass 1 found in it, instead of reading it again.
  const std::size_t ownBytes = std::size_t{SCAN_CHUNK_SECTORS} * SECTOR_BYTES;
  const bool carry = wholeChunk_ == c - 1 && needed > bytes.size() - ownBytes;
  const std::size_t kept = carry ? bytes.size() - ownBytes : 0;
  if (carry) {
    std::memmove(bytes.data(), bytes.data() + ownBytes, kept);
    std::int32_t* pageNo = arrays_.pageNo.data();
    std::copy(pageNo + SCAN_CHUNK_SECTORS, pageNo + plan_.ChunkSpan, pageNo);
  }
  std::size_t delivered = kept;
  if (needed > kept && takeable > 0) {
    // One large read: smaller ones cost more in system calls than they save
    // in cache misses, since the copy from the page cache does not stay cached.
    yield();
    source.seekToSector(plan_.chunkStartSector(c) + static_cast<double>(kept / SECTOR_BYTES));
    yield();
    delivered += std::min(needed - kept, source.read(bytes.subspan(kept, needed - kept)));
    yield();
  }
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(delivered), bytes.begin() + static_cast<std::ptrdiff_t>(needed),
            0);
  wholeChunk_ = delivered == bytes.size() ? c : -2;
  const auto carried = static_cast<std::int32_t>(carry ? plan_.ChunkSpan - SCAN_CHUNK_SECTORS : 0);
  recognisePages(plan_, c, std::span<const std::uint8_t>(bytes), arrays_, carried, yield);
  ratePages(plan_, bytes, arrays_, yield);
  assembleFragments(plan_, arrays_, run_, sink, yield);
}

template <class YieldFn>
void SectorSweep::sweepChunk(std::int64_t c, FragmentSink& sink, YieldFn& yield) {
  wholeChunk_ = -2;
  const std::span<const std::uint8_t> bytes = buffer_.bytes();
  recognisePages(plan_, c, bytes, arrays_, yield);
  ratePages(plan_, bytes, arrays_, yield);
  assembleFragments(plan_, arrays_, run_, sink, yield);
}

template void SectorSweep::sweepChunk<NoYield>(std::int64_t, ChunkSource&, FragmentSink&, NoYield&);
template void SectorSweep::sweepChunk<Yielder>(std::int64_t, ChunkSource&, FragmentSink&, Yielder&);
template void SectorSweep::sweepChunk<NoYield>(std::int64_t, FragmentSink&, NoYield&);
template void SectorSweep::sweepChunk<Yielder>(std::int64_t, FragmentSink&, Yielder&);

}  // namespace fendral
