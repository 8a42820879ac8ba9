#pragma once
// The run arrays of one lister call and the list arrays its copy makes of
// them: its pages grouped into runs by the slope rule, in columns that grow as
// entries are written, up to MAX_RUN_INDEX. Columns of their full length for
// every call would take 223 MB however few pages a source holds; and as
// nothing reads the run arrays after the copy, the copy turns them into the
// list arrays in place.
#include <cstdint>
#include <vector>

#include "scan/run_grouping.h"

namespace fendral {

inline constexpr std::int64_t MAX_RUN_INDEX = 9'303'680;
// The copy and the listing read this many indices past RunCount.
inline constexpr std::int64_t kListTail = 5;

struct ListerEntry {
  double page = 0;
  double sector = 0;
  double endSector = 0;
};

class ListerRuns {
 public:
  // endOffset: an entry's end sector is its start sector plus endOffset.
  // maxIndex: the last index an entry may take.
  explicit ListerRuns(double endOffset, std::int64_t maxIndex = MAX_RUN_INDEX);
  ListerRuns(const ListerRuns&) = delete;
  ListerRuns& operator=(const ListerRuns&) = delete;

  // Groups page `page` found at sector `sector`. False when it needed an entry
  // beyond maxIndex: it is not recorded.
  bool add(double page, double sector);
  std::int64_t runCount() const { return grouping_.runCount(); }

  // The copy: of indices 0 to runCount() + 4, one yield each, the entries
  // whose end sector is above 0 stay; every other row becomes zeros. Once.
  // Instantiated for NoYield and Yielder.
  template <class YieldFn>
  void copyToList(YieldFn& yield);
  // Index i of the list arrays: zeros where nothing was copied.
  ListerEntry listed(std::int64_t i) const;

 private:
  RunColumns columns() { return {page_, sector_, endSector_}; }

  std::int64_t maxIndex_;
  std::vector<double> page_, sector_, endSector_;
  RunGrouping grouping_;
};

}  // namespace fendral
