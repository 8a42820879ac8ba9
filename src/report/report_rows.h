#pragma once
// The arithmetic of one fragment row of the by-sector report: which rows are
// kept, the values they are rewritten with, the eleven fields of their FragRow
// and the progress shown while the rows are walked.
#include <array>
#include <cstdint>

namespace fendral {

inline constexpr int kFragRowFields = 11;

// A row as the report reads it from FragTable, End as the scan stored it.
struct FragRowValues {
  double First = 0;  // FragFirstPage
  double Last = 0;   // FragLastPage
  double Start = 0;  // FragStartSector
  double End = 0;    // FragEndSector
  double MaxPrevPage = 0;
  double PageAtMaxNext = 0;
  double FileId = 0;
  double MaxNextPage = 0;
  double ObjectId = 0;
};

// Page ids are 32-bit: Last - First of a real fragment lies within
// ±FRAG_PAGE_SPAN_MAX. The counts cannot hold a row beyond it.
inline constexpr double FRAG_PAGE_SPAN_MAX = 4294967295.0;
// Last - First within ±FRAG_PAGE_SPAN_MAX: false also when either is infinite or not a number.
bool pageSpanInRange(const FragRowValues& row);

// A reset or empty row sums to 0 or less; rows starting beyond the keep bound
// (the leading number of ScanEndSector) are dropped too.
bool isKeptFragment(const FragRowValues& row, double keepBound);
// The first sector after the fragment's last page: (Last - First + 1) x 16 + Start.
double fragEndSectorAfter(const FragRowValues& row);
// Pages the row adds to FragPageTotal: Last - First + 1, or 0 when Last < First.
std::int64_t fragPageCount(const FragRowValues& row);
bool holdsPage32(const FragRowValues& row);
// A fragment that starts with page 0 and reaches page 32: the start of a data file.
bool isDatabaseFileStart(const FragRowValues& row);
// The first of the two sectors holding the start of page 32: Start + 512 - First x 16.
double page32Sector(const FragRowValues& row);
// Start / 8 rounded half to even, times 8, equals Start.
bool startsOnMultipleOf8(double start);

// The eleven fields of a kept row's FragRow, End already rewritten:
// First+O1, Last+O2, Start+O3, End+O4, MaxPrevPage, PageAtMaxNext, serial,
// FileId, MaxNextPage, Last-First, ObjectId.
std::array<double, kFragRowFields> fragRowFields(const FragRowValues& row, double serial,
                                                 const std::array<double, 4>& ColumnOffsets);

// The four fields of a row that only tells where the fragment lies:
// First+O1, Last+O2, Start+O3, End+O4.
std::array<double, 4> positionRowFields(const FragRowValues& row, const std::array<double, 4>& ColumnOffsets);

// The whole percentage reached at row i of rows 0 to count (count > 0), less 1:
// i x 100 / count rounded half to even, minus 1.
int progressPercent(double i, double count);

}  // namespace fendral
