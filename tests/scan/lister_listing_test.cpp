/*
 * Checks how ListerRuns groups (page number, sector) entries into runs, how listRows turns the
 * listed entries into rows of first page, last page, start sector and end sector, and how a row is
 * shown as text. Each case adds its entries in sweep order, calls copyToList, then asks listRows
 * for the rows, with ListerRowsFrom choosing every entry or only those with an aligned start. By
 * these cases, two entries pair when the page number rises and the sectors between them, divided
 * by the page gap and truncated, come to 16.
 */
#include "scan/lister_listing.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scan/scan_image.h"
#include "sources/no_yield.h"

namespace fendral {
namespace {

// 2^32, so sectors beyond 32 bits can be checked to pair and print like small ones.
constexpr double k2To32 = 4294967296.0;

struct ListingCase {
  const char* what;
  std::vector<std::pair<double, double>> pages;  // (page number, sector) in sweep order
  ListerRowsFrom from;
  std::vector<ListerRow> rows;                   // in listing order
  // Sectors added to a run's last start to give its end: 15 closes a 16-sector page at S + 15, and
  // 16 closes it at S + 16.
  double endOffset = 15;
};

using enum ListerRowsFrom;

// Worked pairings: 312 - 160 = 152 over 9 pages is 16.9, truncated to 16, so pages 10 and 19 form
// one row ending at 312 + 15 = 327; 178 - 8 = 170 over 10 pages is exactly 17, so those pages stay
// apart. With aligned starts, start sectors 1 and 33 give no row while 32 and 192 do, and the
// second entry of a pair may sit at an unaligned sector, as 193 does.
TEST(ListerListingTest, RowsOfRunsAndLonePages) {
  const ListingCase cases[] = {
      {"one page", {{0, 0}}, EveryEntry, {{0, 0, 0, 15}}},
      {"a file of 5 pages", {{0, 0}, {1, 16}, {2, 32}, {3, 48}, {4, 64}}, EveryEntry, {{0, 4, 0, 79}}},
      {"a file of 5 pages, entries ending at S + 16",
       {{0, 0}, {1, 16}, {2, 32}, {3, 48}, {4, 64}}, EveryEntry, {{0, 4, 0, 80}}, 16},
      {"two unrelated pages", {{100, 400}, {7, 640}}, EveryEntry, {{100, 100, 400, 415}, {7, 7, 640, 655}}},
      {"152 sectors over 9 pages truncates to 16", {{10, 160}, {19, 312}}, EveryEntry, {{10, 19, 160, 327}}},
      {"16 up to 17 sectors per page pairs", {{0, 8}, {10, 177}}, EveryEntry, {{0, 10, 8, 192}}},
      {"17 sectors per page does not", {{0, 8}, {10, 178}}, EveryEntry, {{0, 0, 8, 23}, {10, 10, 178, 193}}},
      {"one page number twice is never paired", {{5, 80}, {5, 96}}, EveryEntry, {{5, 5, 80, 95}, {5, 5, 96, 111}}},
      {"falling page numbers", {{9, 0}, {8, 16}, {7, 32}}, EveryEntry,
       {{9, 9, 0, 15}, {8, 8, 16, 31}, {7, 7, 32, 47}}},
      // The entry after the last was never written: no row "10, 0, 160, 0".
      {"the last entry pairs with no unwritten one", {{3, 100}, {10, 160}}, EveryEntry,
       {{3, 3, 100, 115}, {10, 10, 160, 175}}},
      {"one page whose sector is 16 times its number", {{10, 160}}, EveryEntry, {{10, 10, 160, 175}}},
      {"two runs", {{0, 0}, {1, 16}, {2, 32}, {50, 1000}, {51, 1016}, {52, 1032}}, EveryEntry,
       {{0, 2, 0, 47}, {50, 52, 1000, 1047}}},
      {"sectors of 2^32 and more pair as the smaller ones", {{10, k2To32}, {19, k2To32 + 152}}, AlignedStarts,
       {{10, 19, k2To32, k2To32 + 167}}},
      {"aligned starts: a file 1 sector in gives no row", {{0, 1}, {1, 17}, {2, 33}}, AlignedStarts, {}},
      {"aligned starts: the second entry of a pair needs none", {{2, 32}, {12, 193}}, AlignedStarts,
       {{2, 12, 32, 208}}},
      {"aligned starts: an unaligned entry gives no row", {{2, 33}, {12, 192}}, AlignedStarts,
       {{12, 12, 192, 207}}},
  };
  for (const ListingCase& c : cases) {
    // A fresh ListerRuns for each case, built with that case's end offset.
    ListerRuns runs(c.endOffset);
    for (const auto& [p, s] : c.pages) runs.add(p, s);
    NoYield yield;
    // copyToList runs before listRows, as in every test that reads the listed entries.
    runs.copyToList(yield);
    EXPECT_EQ(listRows(runs, c.from, yield), c.rows) << c.what;
  }
}

TEST(ListerListingTest, RowTextsAreWholeNumbers) {
  const ListerRow row{0, 4, k2To32, k2To32 + 79};
  EXPECT_EQ(rowText(row), QStringLiteral("0"));
  // Sectors at and above 2^32 print as whole digits: 2^32 + 79 gives 4294967375.
  EXPECT_EQ(rowSubItems(row), (QStringList{"4", "4294967296", "4294967375"}));
  // A start box with a fraction gives fractional sectors: halves go to the even neighbour.
  EXPECT_EQ(rowSubItems({1, 1, 0.5, 16.5}), (QStringList{"1", "0", "16"}));
  // 1.5 rounds up to 2 and 17.5 up to 18, where 0.5 and 16.5 above went down to 0 and 16.
  EXPECT_EQ(rowSubItems({1, 1, 1.5, 17.5}), (QStringList{"1", "2", "18"}));
}

}  // namespace
}  // namespace fendral
