/*
 * Turns the lister's list arrays into display rows. listRows looks at each entry together with the
 * entry after it. It joins the two into one row when pairs() accepts them, gives a single-page row
 * otherwise, and skips entries that have no positive end sector. Differences are made whole 64-bit
 * numbers before the division, and row texts round halves to even.
 */
#include "scan/lister_listing.h"

#include <optional>

#include "sources/no_yield.h"
#include "sources/number_texts.h"
#include "sources/yield.h"

namespace fendral {

namespace {

constexpr std::int64_t kSectorsPerPageNumber = 16;
constexpr std::int64_t kAlignSectors = 8;
// Whole numbers from here on do not fit 64 bits.
constexpr double k2To63 = 9223372036854775808.0;

// A whole number as 64 bits, so that sector numbers of 2^31 and more are
// paired and aligned as the smaller ones; nothing where it does not fit.
std::optional<std::int64_t> whole64(double v) {
  const double r = roundHalfEven(v);
  // The negated test also refuses NaN, and values at or beyond ±2^63 give nothing, so the cast
  // stays defined.
  if (!(r > -k2To63 && r < k2To63)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

bool startsAligned(const ListerEntry& e) {
  const auto start = whole64(e.sector);
  // A start that cannot be made whole never counts as aligned.
  return start && *start % kAlignSectors == 0;
}

bool pairs(const ListerEntry& a, const ListerEntry& b) {
  // A next entry that was never written (end sector not above 0) cannot pair.
  if (!(b.endSector > 0)) return false;
  if (a.page == b.page || a.sector == b.sector || a.endSector == b.endSector) return false;
  const auto d = whole64(a.sector - b.sector);
  const auto e = whole64(a.page - b.page);
  if (!d || !e || *e == 0) return false;
  // Example: sectors 1,632 and 1,600 with pages 12 and 10 give 32 / 2 = 16, a pair; pages 13 and
  // 10 give 32 / 3 = 10, no pair.
  return *d / *e == kSectorsPerPageNumber;
}

QString wholeText(double v) { return decimalText(roundHalfEven(v)); }

}  // namespace

template <class YieldFn>
std::vector<ListerRow> listRows(const ListerRuns& list, ListerRowsFrom from, YieldFn& yield) {
  std::vector<ListerRow> rows;
  const std::int64_t end = list.runCount() + kListTail;
  std::int64_t i = 0;
  while (i < end) {
    const ListerEntry entry = list.listed(i);
    // AlignedStarts filters only the entry that would open a row; the partner read at i + 1 is not
    // tested.
    if (!(entry.endSector > 0) || (from == ListerRowsFrom::AlignedStarts && !startsAligned(entry))) {
      i += 1;
    } else if (const ListerEntry next = list.listed(i + 1); pairs(entry, next)) {
      rows.push_back({entry.page, next.page, entry.sector, next.endSector});
      // Both entries are used up, so the partner never opens a row of its own.
      i += 2;
    } else {
      rows.push_back({entry.page, entry.page, entry.sector, entry.endSector});
      i += 1;
    }
    yield();
  }
  return rows;
}

QString rowText(const ListerRow& row) { return wholeText(row.firstPage); }

QStringList rowSubItems(const ListerRow& row) {
  return {wholeText(row.lastPage), wholeText(row.startSector), wholeText(row.endSector)};
}

template std::vector<ListerRow> listRows<NoYield>(const ListerRuns&, ListerRowsFrom, NoYield&);
template std::vector<ListerRow> listRows<Yielder>(const ListerRuns&, ListerRowsFrom, Yielder&);

}  // namespace fendral
