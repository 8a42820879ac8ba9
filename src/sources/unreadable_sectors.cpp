/*
 * Keeps unreadable sectors as a sorted vector of disjoint half-open ranges in which no two ranges
 * touch. add() merges new ranges to keep that shape, the lookups binary-search the order, and
 * before() relies on it to stop at the first range past the cut.
 */
#include "sources/unreadable_sectors.h"

#include <algorithm>

namespace fendral {

void UnreadableSectors::add(std::int64_t first, std::int64_t end) {
  if (end <= first) return;
  // The ranges that touch or overlap the new one are joined into it.
  auto from = std::lower_bound(ranges_.begin(), ranges_.end(), first,
                               [](const SectorRange& r, std::int64_t s) { return r.end < s; });
  auto to = from;
  // Example: with ranges [0,4) and [10,12), add(4,10) starts at [0,4) because its end 4 is not
  // below 4, then joins [10,12) because 10 <= 10, leaving one range [0,12).
  while (to != ranges_.end() && to->first <= end) {
    first = std::min(first, to->first);
    end = std::max(end, to->end);
    ++to;
  }
  // erase returns the position where the merged range belongs, so inserting there keeps the vector
  // sorted.
  from = ranges_.erase(from, to);
  ranges_.insert(from, SectorRange{first, end});
}

std::int64_t UnreadableSectors::sectors() const {
  std::int64_t n = 0;
  for (const SectorRange& r : ranges_) n += r.end - r.first;
  return n;
}

const SectorRange* UnreadableSectors::holding(std::int64_t sector) const {
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), sector,
                                   [](std::int64_t s, const SectorRange& r) { return s < r.end; });
  return it != ranges_.end() && it->first <= sector ? &*it : nullptr;
}

std::int64_t UnreadableSectors::nextStartAfter(std::int64_t sector) const {
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), sector,
                                   [](std::int64_t s, const SectorRange& r) { return s < r.first; });
  return it == ranges_.end() ? -1 : it->first;
}

UnreadableSectors UnreadableSectors::before(std::int64_t end) const {
  UnreadableSectors cut;
  for (const SectorRange& r : ranges_) {
    if (r.first >= end) break;
    cut.ranges_.push_back({r.first, std::min(r.end, end)});
  }
  return cut;
}

}  // namespace fendral
