/*
 * Per-row arithmetic of the by-sector report: the keep filter, page counts, sector positions and
 * the offset-shifted FragRow fields, each computed from one FragRowValues with no shared state.
 */
#include "report/report_rows.h"

#include <cmath>

#include "sources/number_texts.h"

namespace fendral {

bool pageSpanInRange(const FragRowValues& r) { return std::fabs(r.Last - r.First) <= FRAG_PAGE_SPAN_MAX; }

bool isKeptFragment(const FragRowValues& r, double keepBound) {
  return r.Start + r.End + r.First + r.Last > 0 && r.Start <= keepBound;
}

// 16 sectors per page: First 10, Last 12, Start 800 gives 3 * 16 + 800 = 848.
double fragEndSectorAfter(const FragRowValues& r) { return (r.Last - r.First + 1) * 16 + r.Start; }

std::int64_t fragPageCount(const FragRowValues& r) {
  return r.Last - r.First >= 0 ? static_cast<std::int64_t>(r.Last - r.First + 1) : 0;
}

bool holdsPage32(const FragRowValues& r) { return r.First <= 32 && r.Last >= 32; }

bool isDatabaseFileStart(const FragRowValues& r) { return r.First == 0 && r.Last >= 32; }

// Page 32 lies 32 - First pages after Start: First 2, Start 100 gives 100 + 512 - 32 = 580.
double page32Sector(const FragRowValues& r) { return r.Start + 512 - r.First * 16; }

bool startsOnMultipleOf8(double start) { return roundHalfEven(start / 8) * 8 == start; }

std::array<double, kFragRowFields> fragRowFields(const FragRowValues& r, double serial,
                                                 const std::array<double, 4>& o) {
  return {r.First + o[0], r.Last + o[1], r.Start + o[2], r.End + o[3], r.MaxPrevPage, r.PageAtMaxNext,
          serial,         r.FileId,      r.MaxNextPage,  r.Last - r.First, r.ObjectId};
}

std::array<double, 4> positionRowFields(const FragRowValues& r, const std::array<double, 4>& o) {
  return {r.First + o[0], r.Last + o[1], r.Start + o[2], r.End + o[3]};
}

// Rounding is half to even: i 1 of count 8 gives 12.5, rounded to 12, so 11.
int progressPercent(double i, double count) { return static_cast<int>(roundHalfEven(i * 100 / count)) - 1; }

}  // namespace fendral
