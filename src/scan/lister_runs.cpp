/*
 * Owns the three list columns (page, sector, end sector) that the run grouping writes into. The
 * columns grow by doubling up to maxIndex + 1 rows, and each growth is admitted against a memory
 * budget before the resize. copyToList then zeroes rows that have no positive end sector and trims
 * the columns. listed reads them and returns a default entry outside their range.
 */
#include "scan/lister_runs.h"

#include <algorithm>
#include <cstddef>

#include "sources/no_yield.h"
#include "sources/sized_memory.h"
#include "sources/yield.h"

namespace fendral {

namespace {

constexpr std::size_t kFirstRows = 1024;

// Rows of the three columns, once their memory is admitted.
std::size_t admittedRows(std::size_t rows) {
  admitSizedMemory(SizedMemory::ListerRuns, 3 * rows * sizeof(double));
  return rows;
}

}  // namespace

ListerRuns::ListerRuns(double endOffset, std::int64_t maxIndex)
    : maxIndex_(std::max<std::int64_t>(maxIndex, 3)),
      page_(admittedRows(std::min<std::size_t>(kFirstRows, static_cast<std::size_t>(maxIndex_) + 1)), RUN_EMPTY),
      sector_(page_.size(), RUN_EMPTY),
      endSector_(page_.size(), RUN_EMPTY),
      grouping_(columns(), endOffset) {}

bool ListerRuns::add(double page, double sector) {
  // The page may need the row after the last entry.
  const auto needed = static_cast<std::size_t>(grouping_.runCount()) + 2;
  const auto bound = static_cast<std::size_t>(maxIndex_) + 1;
  // Example: with 1,024 rows and runCount 1,023, 1,025 rows are needed, so the columns grow to
  // 2,048 rows, or to the bound if that is smaller.
  if (needed > page_.size() && page_.size() < bound) {
    const std::size_t rows = admittedRows(std::min(bound, 2 * page_.size()));
    for (std::vector<double>* column : {&page_, &sector_, &endSector_}) column->resize(rows, RUN_EMPTY);
    // A resize may move the vectors' storage, so the grouping is pointed at the resized columns
    // before the next add.
    grouping_.moveTo(columns());
  }
  // Once the bound is reached no further growth happens; a Dropped step is reported as false.
  return grouping_.add(page, sector) != RunStep::Dropped;
}

template <class YieldFn>
void ListerRuns::copyToList(YieldFn& yield) {
  const std::int64_t end = runCount() + kListTail;
  // Indices past the stored rows are visited only for their yields; afterwards the columns hold at
  // most runCount() + kListTail rows.
  const auto kept = static_cast<std::size_t>(std::min<std::int64_t>(end, static_cast<std::int64_t>(page_.size())));
  for (std::int64_t i = 0; i < end; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Any row whose end sector is not above 0 becomes three zeros.
    if (at < kept && !(endSector_[at] > 0)) page_[at] = sector_[at] = endSector_[at] = 0;
    yield();
  }
  for (std::vector<double>* column : {&page_, &sector_, &endSector_}) column->resize(kept);
}

ListerEntry ListerRuns::listed(std::int64_t i) const {
  // Outside the columns a default ListerEntry is returned.
  if (i < 0 || i >= static_cast<std::int64_t>(page_.size())) return {};
  const auto at = static_cast<std::size_t>(i);
  return {page_[at], sector_[at], endSector_[at]};
}

template void ListerRuns::copyToList<NoYield>(NoYield&);
template void ListerRuns::copyToList<Yielder>(Yielder&);

}  // namespace fendral
