#pragma once
// The progress of ScanRangePagesBySector, which looks at it every 10,000th
// sector, as the share of the range its boxes name at that moment.
#include <optional>

namespace fendral {

// The whole sector number (halves to even) is a multiple of 10,000; sectors
// of 2^31 and more included.
bool isProgressSector(double sector);

// The bar value at sector S for the start and end sectors the boxes hold:
// (S - start) / |end - start|, nothing unless both differences are above 0.
std::optional<float> rangeShare(double sector, double start, double end);

}  // namespace fendral
