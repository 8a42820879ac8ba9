#pragma once
// The sectors of a source that could not be read: sorted, merged ranges.
#include <cstdint>
#include <vector>

namespace fendral {

struct SectorRange {
  std::int64_t first = 0;  // sectors first .. end - 1
  std::int64_t end = 0;
  bool operator==(const SectorRange&) const = default;
};

class UnreadableSectors {
 public:
  // Adds sectors first .. end - 1; ranges that touch are joined.
  void add(std::int64_t first, std::int64_t end);
  const std::vector<SectorRange>& ranges() const { return ranges_; }
  bool empty() const { return ranges_.empty(); }
  std::int64_t sectors() const;
  // The range that holds the sector; null when none does.
  const SectorRange* holding(std::int64_t sector) const;
  // The first sector after `sector` that begins a range; -1 when none does.
  std::int64_t nextStartAfter(std::int64_t sector) const;
  // The ranges cut to the sectors before `end`.
  UnreadableSectors before(std::int64_t end) const;

 private:
  std::vector<SectorRange> ranges_;
};

}  // namespace fendral
