#pragma once
// The listing of the older page listers: one row per run or lone page of the
// list arrays. Two consecutive entries that differ in page number, start
// sector and end sector form a pair row when their sector difference divided
// by their page difference, as integers with the quotient truncated, is 16.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "scan/lister_runs.h"

namespace fendral {

struct ListerRow {
  double firstPage = 0;
  double lastPage = 0;
  double startSector = 0;
  double endSector = 0;
  bool operator==(const ListerRow&) const = default;
};

enum class ListerRowsFrom {
  EveryEntry,
  // Only entries whose start sector is a multiple of 8 open a row; the
  // second entry of a pair needs no such start.
  AlignedStarts,
};

// The rows of the list arrays after the copy, in the order the listing makes
// them (each goes on top of the list, so the last one is shown first). Visits
// indices 0 to runCount() + 4 with one yield per step. An entry pairs only
// with an entry that was written: the last entry gives a single row.
// Instantiated for NoYield and Yielder.
template <class YieldFn>
std::vector<ListerRow> listRows(const ListerRuns& list, ListerRowsFrom from, YieldFn& yield);

// The row's texts: id1 (item text), then id2, start sector and end sector,
// each the decimal text of the whole number.
QString rowText(const ListerRow& row);
QStringList rowSubItems(const ListerRow& row);

}  // namespace fendral
