#include "scan/page_recognition.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "scan/page_checksum.h"
#include "scan/page_header.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

std::int32_t takeableSectors(const ScanPlan& plan, std::int64_t c) {
  const std::int64_t offset = c * SCAN_CHUNK_SECTORS;
  const auto below = [&](std::int64_t i) { return plan.absoluteSector(offset + i) < plan.ScanEndSector; };
  // Estimate, then settle on the exact boundary of the same sum the test uses.
  const double estimate = std::ceil(plan.ScanEndSector - plan.absoluteSector(offset));
  std::int64_t n = static_cast<std::int64_t>(std::clamp(estimate, 0.0, static_cast<double>(plan.ChunkSpan)));
  while (n > 0 && !below(n - 1)) --n;
  while (n < plan.ChunkSpan && below(n)) ++n;
  return static_cast<std::int32_t>(n);
}

namespace {

// May a page start at chunk index i? Chunks start 32,768 sectors apart, so
// ScanStartSector + i has the remainder of the absolute sector.
bool passesSectorAlign(const ScanPlan& plan, std::int32_t i) {
  if (plan.SectorAlign == 0) return true;
  // The remainder keeps the sign of the sector, so values outside 0 to 7 pass nothing.
  const auto sector = static_cast<std::int64_t>(std::nearbyint(plan.ScanStartSector + i));
  const std::int64_t remainder = sector % 8;
  return plan.SectorAlign == 8 ? remainder == 0 : remainder == plan.SectorAlign;
}

// Sectors whose byte 0 is tested together: one 4 KiB block.
constexpr std::int32_t kSectorGroup = 8;
// A freshly read chunk is not in the cache, and the processor's own prefetch
// stops at every 4 KiB page: ask for the sectors 32 KiB ahead.
constexpr std::int32_t kPrefetchSectors = 64;

// Bit s set: sector s of the group has header version 1.
unsigned headerVersion1Mask(const std::uint8_t* group) {
  unsigned mask = 0;
  for (std::int32_t s = 0; s < kSectorGroup; ++s)
    mask |= unsigned{group[s * SECTOR_BYTES + kHeaderVersionAt] == 1} << s;
  return mask;
}

void prefetchGroup(const std::uint8_t* group) {
  for (std::int32_t s = 0; s < kSectorGroup; ++s) __builtin_prefetch(group + s * SECTOR_BYTES);
}

// Tests 3 to 11 for a sector whose byte 0 is 1, yielding along the way as the
// window expects for sectors that look like a header.
template <class YieldFn>
bool isPageStart(const ScanPlan& plan, std::int32_t i, const std::uint8_t* sector, YieldFn& yield) {
  if (!passesSectorAlign(plan, i)) return false;
  const std::uint8_t fileId = fileIdOf(sector);
  if (fileId == 0 || fileId >= plan.MaxFileId) return false;
  const std::uint8_t type = pageType(sector);
  if (type == 0 || type > kLastPageType) return false;
  if (sector[kPageNumberAt + 3] > 15) return false;
  yield();
  if (sector[kPrevPageAt + 3] > 15 || sector[kNextPageAt + 3] > 15) return false;
  yield();
  return pageNumberOf(sector) != 0 || type == kFileHeaderPageType;
}

}  // namespace

template <class YieldFn>
void recognisePages(const ScanPlan& plan, std::int64_t c, std::span<const std::uint8_t> chunk, ChunkArrays& out,
                    YieldFn& yield) {
  recognisePages(plan, c, chunk, out, 0, yield);
}

template <class YieldFn>
void recognisePages(const ScanPlan& plan, std::int64_t c, std::span<const std::uint8_t> chunk, ChunkArrays& out,
                    std::int32_t first, YieldFn& yield) {
  const std::int32_t span = plan.ChunkSpan;
  if (chunk.size() < static_cast<std::size_t>(span) * SECTOR_BYTES || out.span() < span || first < 0)
    throw std::invalid_argument("chunk shorter than its span");
  out.chunkOffset = c * SCAN_CHUNK_SECTORS;
  out.scanStartSector = plan.ScanStartSector;
  std::int32_t* pageNo = out.pageNo.data();
  PageFields* fields = out.fields.data();
  if (first >= span) return;
  std::fill(pageNo + first, pageNo + span, -1);

  const std::uint8_t* bytes = chunk.data();
  const auto take = [&](std::int32_t i) {
    const std::uint8_t* sector = bytes + static_cast<std::size_t>(i) * SECTOR_BYTES;
    if (!isPageStart(plan, i, sector, yield)) return;
    pageNo[i] = static_cast<std::int32_t>(pageNumberOf(sector));
    fields[i] = {static_cast<std::int32_t>(objectIdOf(sector)), static_cast<std::int32_t>(prevPageOf(sector)),
                 static_cast<std::int32_t>(nextPageOf(sector)), fileIdOf(sector)};
    out.confidence[i] = -1;
    yield();
  };
  // Most sectors fail at byte 0: test a group of them with independent loads
  // and look closer only when one of them may start a page.
  const std::int32_t end = takeableSectors(plan, c);
  std::int32_t i = first;
  for (; i + kSectorGroup <= end; i += kSectorGroup) {
    yield();
    if (i + kPrefetchSectors + kSectorGroup <= span)
      prefetchGroup(bytes + static_cast<std::size_t>(i + kPrefetchSectors) * SECTOR_BYTES);
    for (unsigned mask = headerVersion1Mask(bytes + static_cast<std::size_t>(i) * SECTOR_BYTES); mask != 0;
         mask &= mask - 1)
      take(i + std::countr_zero(mask));
  }
  for (; i < end; ++i) {
    yield();
    if (headerVersion(bytes + static_cast<std::size_t>(i) * SECTOR_BYTES) == 1) take(i);
  }
}

template void recognisePages<NoYield>(const ScanPlan&, std::int64_t, std::span<const std::uint8_t>, ChunkArrays&,
                                      NoYield&);
template void recognisePages<Yielder>(const ScanPlan&, std::int64_t, std::span<const std::uint8_t>, ChunkArrays&,
                                      Yielder&);
template void recognisePages<NoYield>(const ScanPlan&, std::int64_t, std::span<const std::uint8_t>, ChunkArrays&,
                                      std::int32_t, NoYield&);
template void recognisePages<Yielder>(const ScanPlan&, std::int64_t, std::span<const std::uint8_t>, ChunkArrays&,
                                      std::int32_t, Yielder&);

}  // namespace fendral
