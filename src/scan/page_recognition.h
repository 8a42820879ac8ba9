#pragma once
// Pass 1 of the by-sector sweep: at every sector of a chunk, is this the start
// of a page? Fills the chunk arrays from the chunk's bytes.
#include <cstdint>
#include <span>

#include "scan/chunk_arrays.h"
#include "scan/scan_inputs.h"

namespace fendral {

// Recognises the pages that start at the sectors 0 to ChunkSpan - 1 of chunk c.
// `chunk` holds at least ChunkSpan sectors, sector 0 being the chunk's start.
// Instantiated for NoYield and Yielder.
template <class YieldFn>
void recognisePages(const ScanPlan& plan, std::int64_t c, std::span<const std::uint8_t> chunk, ChunkArrays& out,
                    YieldFn& yield);

// The same from index `first` on; the entries below it are kept as they are
// (the look-ahead of the chunk before, moved to the front).
template <class YieldFn>
void recognisePages(const ScanPlan& plan, std::int64_t c, std::span<const std::uint8_t> chunk, ChunkArrays& out,
                    std::int32_t first, YieldFn& yield);

// The number of leading chunk indices whose sectors lie below ScanEndSector.
std::int32_t takeableSectors(const ScanPlan& plan, std::int64_t c);

}  // namespace fendral
