/*
 * Groups the pages a sweep finds into runs held in three columns the caller owns. resetRuns
 * empties the rows and the flag before grouping. RunGrouping::add writes entries 2 and 3 for the
 * first two pages. After that, each page either moves the latest entry along a line of 16 sectors
 * per page number or opens a new entry.
 */
#include "scan/run_grouping.h"

#include <algorithm>
#include <cassert>

namespace fendral {

namespace {

constexpr double kSectorsPerPageNumber = 16;

}  // namespace

void resetRuns(const RunColumns& runs, std::size_t lastRow) {
  for (std::span<double> column : {runs.page, runs.sector, runs.endSector}) {
    std::fill_n(column.begin(), std::min(lastRow + 1, column.size()), RUN_EMPTY);
  }
}

RunGrouping::RunGrouping(const RunColumns& runs, double endOffset) : runs_(runs), endOffset_(endOffset) {
  assert(runs.page.size() >= 4 && runs.sector.size() == runs.page.size() &&
         runs.endSector.size() == runs.page.size());
}

void RunGrouping::write(std::int64_t entry, double page, double sector) {
  const auto at = static_cast<std::size_t>(entry);
  runs_.page[at] = page;
  runs_.sector[at] = sector;
  runs_.endSector[at] = sector + endOffset_;
}

RunStep RunGrouping::add(double page, double sector) {
  const std::int64_t n = runCount_;
  if (n == 2) {
    write(2, page, sector);
    runCount_ = 3;
    return RunStep::First;
  }
  // The flag in endSector[0] lives in the columns, so a second page takes entry 3 only if
  // resetRuns ran before grouping began.
  if (n == 3 && runs_.endSector[0] == RUN_EMPTY) {
    write(3, page, sector);
    runs_.endSector[0] = SECOND_ENTRY_WRITTEN;
    return RunStep::Second;
  }
  const auto last = static_cast<std::size_t>(n);
  const double lastPage = runs_.page[last];
  const double firstPage = runs_.page[last - 1];
  if (page != lastPage && page != firstPage) {
    // Exact in binary floating point: a difference of page numbers below 2^32
    // cannot bring a slope that is not 16 to round to it.
    const double slopeToLast = (sector - runs_.sector[last]) / (page - lastPage);
    const double slopeToFirst = (sector - runs_.sector[last - 1]) / (page - firstPage);
    // Example: entries page 10 at sector 100 and page 11 at 116. Page 12 at 132 gives slopes 16
    // and 16, so it replaces entry 3. Page 12 at 140 gives a slope of 24 and opens entry 4.
    if (slopeToLast == kSectorsPerPageNumber && slopeToFirst == kSectorsPerPageNumber) {
      write(n, page, sector);
      return RunStep::Extended;
    }
  }
  if (last + 1 >= runs_.page.size()) {
    ++dropped_;
    return RunStep::Dropped;
  }
  runCount_ = n + 1;
  write(runCount_, page, sector);
  return RunStep::Opened;
}

}  // namespace fendral
