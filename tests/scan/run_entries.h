#pragma once
// The written entries of run columns, as the grouping tests compare them.
#include <ostream>
#include <vector>

#include "scan/run_grouping.h"

namespace fendral::test {

struct RunEntry {
  double page;
  double sector;
  double end;
  bool operator==(const RunEntry&) const = default;
};

inline void PrintTo(const RunEntry& e, std::ostream* os) {
  *os << "(" << e.page << ", " << e.sector << ", " << e.end << ")";
}

// Entries 2 up to `last` that hold a page.
inline std::vector<RunEntry> writtenEntries(const RunColumns& runs, std::size_t last) {
  std::vector<RunEntry> out;
  for (std::size_t i = 2; i <= last && i < runs.page.size(); ++i) {
    if (runs.endSector[i] != RUN_EMPTY) out.push_back({runs.page[i], runs.sector[i], runs.endSector[i]});
  }
  return out;
}

}  // namespace fendral::test
