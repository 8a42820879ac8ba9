#pragma once
// Pass 2 of the by-sector sweep: rates every page that starts at one of the
// chunk's own sectors. 100: the pages after it confirm its place in a page
// sequence; 1: its own checksum is right; -1: neither.
#include <cstdint>
#include <span>

#include "scan/chunk_arrays.h"
#include "scan/scan_inputs.h"

namespace fendral {

inline constexpr std::int8_t kConfirmedBySequence = 100;
inline constexpr std::int8_t kConfirmedByChecksum = 1;
inline constexpr std::int8_t kUnconfirmed = -1;

// What rating needs of the chunk's bytes, taken right after pass 1: for each
// page at indices 0 to 32,767 whose place no page sequence confirms, whether
// its quiet bytes are zero and its checksum is right.
void checkPages(const ScanPlan& plan, std::span<const std::uint8_t> chunk, ChunkArrays& pages);

// Sets the confidence of the pages at indices 0 to 32,767 from the arrays pass 1
// and checkPages filled. Instantiated for NoYield and Yielder.
template <class YieldFn>
void ratePages(const ScanPlan& plan, ChunkArrays& pages, YieldFn& yield);

// checkPages, then ratePages.
template <class YieldFn>
void ratePages(const ScanPlan& plan, std::span<const std::uint8_t> chunk, ChunkArrays& pages, YieldFn& yield);

}  // namespace fendral
