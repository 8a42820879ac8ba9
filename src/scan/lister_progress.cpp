/*
 * Two helpers for the range lister's progress bar: when to update it, and what share to show.
 */
#include "scan/lister_progress.h"

#include <cmath>

#include "sources/number_texts.h"

namespace fendral {

namespace {

constexpr double kProgressEvery = 10'000;

}  // namespace

bool isProgressSector(double sector) { return std::fmod(roundHalfEven(sector), kProgressEvery) == 0; }

std::optional<float> rangeShare(double sector, double start, double end) {
  // Example: start 1,000, end 21,000 and sector 11,000 give 0.5; a sector at or before the start
  // gives nothing.
  if (!(end - start > 0 && sector - start > 0)) return std::nullopt;
  return static_cast<float>((sector - start) / std::fabs(end - start));
}

}  // namespace fendral
