/*
 * Rates the pages pass 1 found, in two steps: checkPages reads the chunk's bytes once and stores a
 * Check per page in pages.fields, and ratePages later turns each stored Check into a confidence
 * without touching the bytes. ratePages therefore needs checkPages to have run on the same arrays,
 * and the four-argument overload runs them in that order. Both skip whole blocks of kIndexBlock
 * indices that anyPageInBlock finds empty, and every index whose pageNo is -1.
 */
#include "scan/page_confidence.h"

#include <algorithm>
#include <stdexcept>

#include "scan/page_checksum.h"
#include "scan/page_header.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

namespace {

// Two pages within the look-ahead that lie where page i puts them.
bool confirmedByLookAhead(const std::int32_t* pageNo, std::int32_t i, std::int32_t lookAheadPages) {
  const std::int32_t first = pageNo[i];
  int confirmations = 0;
  for (std::int32_t a = 1; a <= lookAheadPages; ++a) {
    // Returns at the second page, a pages ahead, that holds first + a: with first 40, look-ahead
    // pages holding 7, 42 and 43 confirm at a = 3. The && keeps a mismatch from counting.
    if (pageNo[i + SECTORS_PER_PAGE * a] == first + a && ++confirmations == 2) return true;
  }
  return false;
}

bool hasQuietBytes(const std::uint8_t* sector) {
  const std::uint8_t* quiet = sector + kQuietBytesAt;
  return std::all_of(quiet, quiet + kQuietBytes, [](std::uint8_t b) { return b == 0; });
}

bool confirmedBySequence(const ScanPlan& plan, const std::int32_t* pageNo, std::int32_t i) {
  // A next page numbered one higher confirms on its own; otherwise two look-ahead pages must.
  return pageNo[i + SECTORS_PER_PAGE] - pageNo[i] == 1 || confirmedByLookAhead(pageNo, i, plan.LookAheadPages);
}

template <class YieldFn>
std::int8_t rate(PageFields::Check check, YieldFn& yield) {
  using Check = PageFields::Check;
  // Sequence-confirmed and not-quiet pages return without yielding, while both checksum outcomes
  // yield sixteen times.
  if (check == Check::BySequence) return kConfirmedBySequence;
  if (check == Check::NotQuiet) return kUnconfirmed;
  // The window expects a yield after each sector of a checksum.
  for (int s = 0; s < SECTORS_PER_PAGE; ++s) yield();
  return check == Check::ChecksumRight ? kConfirmedByChecksum : kUnconfirmed;
}

}  // namespace

void checkPages(const ScanPlan& plan, std::span<const std::uint8_t> chunk, ChunkArrays& pages) {
  using Check = PageFields::Check;
  if (chunk.size() < static_cast<std::size_t>(plan.ChunkSpan) * SECTOR_BYTES || pages.span() < plan.ChunkSpan)
    throw std::invalid_argument("chunk shorter than its span");
  const std::int32_t* pageNo = pages.pageNo.data();
  for (std::int32_t block = 0; block < SCAN_CHUNK_SECTORS; block += kIndexBlock) {
    if (!anyPageInBlock(pageNo + block)) continue;
    for (std::int32_t i = block; i < block + kIndexBlock; ++i) {
      if (pageNo[i] == -1) continue;
      const std::uint8_t* page = chunk.data() + static_cast<std::size_t>(i) * SECTOR_BYTES;
      Check& check = pages.fields[i].check;
      // The sequence test comes first, so only pages that no sequence confirms are checked for
      // quiet bytes, and only pages with quiet bytes pay for a checksum.
      if (confirmedBySequence(plan, pageNo, i))
        check = Check::BySequence;
      else if (!hasQuietBytes(page))
        check = Check::NotQuiet;
      else
        check = PageChecksum(page) == le32(page, kStoredChecksumAt) ? Check::ChecksumRight : Check::ChecksumWrong;
    }
  }
}

template <class YieldFn>
void ratePages(const ScanPlan& plan, ChunkArrays& pages, YieldFn& yield) {
  if (pages.span() < plan.ChunkSpan) throw std::invalid_argument("chunk shorter than its span");
  const std::int32_t* pageNo = pages.pageNo.data();
  // One yield per 16 indices keeps the message loop on time at a fraction of
  // the cost of one per index.
  for (std::int32_t block = 0; block < SCAN_CHUNK_SECTORS; block += kIndexBlock) {
    // The yield comes before the emptiness test, so empty blocks still yield.
    yield();
    if (!anyPageInBlock(pageNo + block)) continue;
    for (std::int32_t i = block; i < block + kIndexBlock; ++i) {
      // Entries without a page keep the -1 pass 1 gave them.
      if (pageNo[i] == -1) continue;
      pages.confidence[i] = rate(pages.fields[i].check, yield);
    }
  }
}

template <class YieldFn>
void ratePages(const ScanPlan& plan, std::span<const std::uint8_t> chunk, ChunkArrays& pages, YieldFn& yield) {
  checkPages(plan, chunk, pages);
  ratePages(plan, pages, yield);
}

// Explicit instantiations let the template bodies stay in this file.
template void ratePages<NoYield>(const ScanPlan&, ChunkArrays&, NoYield&);
template void ratePages<Yielder>(const ScanPlan&, ChunkArrays&, Yielder&);
template void ratePages<NoYield>(const ScanPlan&, std::span<const std::uint8_t>, ChunkArrays&, NoYield&);
template void ratePages<Yielder>(const ScanPlan&, std::span<const std::uint8_t>, ChunkArrays&, Yielder&);

}  // namespace fendral
