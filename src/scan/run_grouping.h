#pragma once
// The grouping of the pages that a probing sweep finds into runs: pages that lie
// on one line of 16 sectors per page number are held as two entries, the run's
// first page and its latest. The cluster sweep and the older page listers group
// alike, each into run arrays of its own.
#include <cstddef>
#include <cstdint>
#include <span>

namespace fendral {

// Last row that a reset of the run arrays clears; the rows above keep their values.
inline constexpr int RUN_INIT_LAST = 1'999'990;

// An element that holds no entry. In element 0 of the end sectors, the
// second-entry flag: entry 3 has not been written since the last reset.
inline constexpr double RUN_EMPTY = -1;
// The second-entry flag once entry 3 has been written.
inline constexpr double SECOND_ENTRY_WRITTEN = -2;

// Three parallel columns of one length: page number, start sector and end
// sector of each entry. Entries are written from index 2 upward.
struct RunColumns {
  std::span<double> page;
  std::span<double> sector;
  std::span<double> endSector;
};

// Rows 0 to lastRow of the three columns (the flag with them) become RUN_EMPTY;
// rows beyond the columns' end are left out.
void resetRuns(const RunColumns& runs, std::size_t lastRow = RUN_INIT_LAST);

// What one page did to the runs.
enum class RunStep {
  First,     // entry 2
  Second,    // entry 3, wherever the page lies
  Extended,  // replaced the latest entry: it lies on the line of the last two
  Opened,    // a new entry after the latest
  Dropped,   // it needed a new entry beyond the columns' end: not recorded
};

class RunGrouping {
 public:
  // endOffset: the end sector of an entry is its start sector plus endOffset.
  // The columns must hold at least four rows and stay alive while grouping.
  RunGrouping(const RunColumns& runs, double endOffset);

  // Page `page` found at sector `sector`, in sweep order (rising sectors).
  RunStep add(double page, double sector);

  // 2 before the first page, 3 after it; from the second page on, the index of
  // the last entry written.
  std::int64_t runCount() const { return runCount_; }
  // Pages that found no room, see RunStep::Dropped.
  std::int64_t droppedPages() const { return dropped_; }

 private:
  void write(std::int64_t entry, double page, double sector);

  RunColumns runs_;
  double endOffset_;
  std::int64_t runCount_ = 2;
  std::int64_t dropped_ = 0;
};

}  // namespace fendral
