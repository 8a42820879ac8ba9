/*
 * Manages the fragment table's rows. Each column's memory comes from calloc and is released
 * through the column's free deleter. A by-sector sweep first empties the table. The sink then
 * stores each kept fragment, and its hand-over callback empties the batch rows so that storing
 * starts again at row 0. FragCount is the shared cursor: -1 means no row, and storeFragment
 * advances it before writing.
 */
#include "scan/frag_table.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

namespace {

constexpr double kEmptyMark = -1;
constexpr double kClusterResetMark = -10;

}  // namespace

// calloc gives zero-filled rows; a null result throws bad_alloc, so no column exists without its
// memory.
TableColumn::TableColumn(std::size_t rows) : data_(static_cast<double*>(std::calloc(rows, sizeof(double)))) {
  if (!data_) throw std::bad_alloc();
}

template <class YieldFn>
void emptyForScan(FragTable& table, YieldFn& yield) {
  double* first = table.FragFirstPage.data();
  double* last = table.FragLastPage.data();
  double* objectId = table.FragObjectId.data();
  for (std::size_t row = 0; row < FragTable::kRows; ++row) {
    first[row] = kEmptyMark;
    last[row] = kEmptyMark;
    objectId[row] = kEmptyMark;
    yield();
  }
  // -1 so that the next store lands in row 0.
  table.FragCount = -1;
}

void storeFragment(FragTable& table, const Fragment& f) {
  // Rows run from 0 to FRAG_TABLE_BOUND; a store past the last row throws and leaves FragCount
  // unchanged.
  if (table.FragCount + 1 > FRAG_TABLE_BOUND) throw std::out_of_range("fragment table full");
  table.FragCount += 1;
  const auto row = static_cast<std::size_t>(table.FragCount);
  table.FragFirstPage[row] = f.FragFirstPage;
  table.FragLastPage[row] = f.FragLastPage;
  table.FragStartSector[row] = f.FragStartSector;
  table.FragEndSector[row] = f.FragEndSector;
  table.FragMaxPrevPage[row] = f.FragMaxPrevPage;
  table.FragMaxNextPage[row] = f.FragMaxNextPage;
  table.FragFileId[row] = f.FragFileId;
  table.FragPageAtMaxNext[row] = f.FragPageAtMaxNext;
  table.FragObjectId[row] = f.FragObjectId;
}

// With the default limit of 600,000, the batch is full once FragCount reaches 600,001, that is
// after 600,002 rows.
bool batchIsFull(const FragTable& table, int batchLimit) { return table.FragCount > batchLimit; }

double lastBatchNo(double sectors, int batchLimit) {
  // Example: 1,200,004 sectors / 600,002 gives 2 hand-overs, so the answer is 3; 600,001 sectors
  // gives 0 hand-overs, so the answer is 0.
  const double handOvers = std::floor(sectors / (batchLimit + 2.0));
  return handOvers > 0 ? handOvers + 1 : 0;
}

template <class YieldFn>
void emptyAfterHandOver(FragTable& table, YieldFn& yield, int batchLimit) {
  table.FragCount = -1;
  double* first = table.FragFirstPage.data();
  double* last = table.FragLastPage.data();
  // Clamped to kRows, so that a limit near the bound cannot write past the columns.
  const std::size_t rows = std::min(static_cast<std::size_t>(batchLimit) + 2, FragTable::kRows);
  for (std::size_t row = 0; row < rows; ++row) {
    first[row] = kEmptyMark;
    last[row] = kEmptyMark;
    yield();
  }
}

void resetForClusterScan(FragTable& table) {
  constexpr std::size_t rows = RUN_INIT_LAST + 1;
  std::fill_n(table.FragFirstPage.data(), rows, kClusterResetMark);
  std::fill_n(table.FragLastPage.data(), rows, kClusterResetMark);
  std::fill_n(table.FragStartSector.data(), rows, kClusterResetMark);
  std::fill_n(table.FragEndSector.data(), rows, kClusterResetMark);
}

FragTableSink::FragTableSink(FragTable& table, std::function<void()> handOver, int batchLimit)
    : table_(table), handOver_(std::move(handOver)), batchLimit_(batchLimit) {}

void FragTableSink::take(const Fragment& fragment) {
  storeFragment(table_, fragment);
  // The callback runs right after the store that fills the batch; without a callback, rows keep
  // filling until storeFragment throws.
  if (batchIsFull(table_, batchLimit_) && handOver_) handOver_();
}

// The templates are defined in this file, so each yield type used elsewhere is instantiated here.
template void emptyForScan<NoYield>(FragTable&, NoYield&);
template void emptyForScan<Yielder>(FragTable&, Yielder&);
template void emptyAfterHandOver<NoYield>(FragTable&, NoYield&, int);
template void emptyAfterHandOver<Yielder>(FragTable&, Yielder&, int);

}  // namespace fendral
