/*
 * Feeds (page number, sector) pairs to RunGrouping over small run columns and checks the entries
 * it writes, the step it reports for each page, its RunCount, and what resetRuns clears. Entry 2
 * takes the first page and entry 3 the second. After that, a page either replaces the latest entry
 * of a run whose line it continues at 16 sectors a page, or opens a new entry. A page that would
 * need a row past the columns is dropped.
 */
#include "scan/run_grouping.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scan/run_entries.h"

namespace fendral {
namespace {

using Entry = test::RunEntry;

// Small run columns, reset as a sweep resets them before its first page.
struct Runs {
  // The vectors are declared before grouping, so they exist when grouping's initializer takes
  // their columns. They start at 7, and resetRuns with its default last row then marks every row.
  explicit Runs(std::size_t rows, double endOffset = 16)
      : page(rows, 7), sector(rows, 7), endSector(rows, 7), grouping(columns(), endOffset) {
    resetRuns(columns());
  }
  RunColumns columns() { return {page, sector, endSector}; }
  // Entries 2 to RunCount, and any written beyond it.
  std::vector<Entry> entries() { return test::writtenEntries(columns(), page.size()); }
  std::vector<double> page, sector, endSector;
  RunGrouping grouping;
};

struct GroupingCase {
  const char* what;
  std::vector<std::pair<double, double>> pages;  // (page number, sector) in sweep order
  std::vector<Entry> entries;                    // entries 2 to RunCount afterwards
  std::vector<RunStep> steps;
};

// From (P, S) to (Q, T) is 88,400 sectors over 4,900 pages, about 18 a page, so Q never continues
// P's run.
constexpr double P = 100, S = 1600, Q = 5000, T = 90'000;
using enum RunStep;

TEST(RunGroupingTest, GroupsPagesIntoRuns) {
  // Together the cases give the rule for Extended: the page must lie on a slope of 16 sectors a
  // page with the run's entries. Being 16 from the latest page alone (S + 100, then S + 116) opens
  // an entry, as do a slope of 152 / 9, a repeated page number and a falling one.
  const GroupingCase cases[] = {
      {"one page", {{P, S}}, {{P, S, S + 16}}, {First}},
      {"P, P + 1, P + 2 on one line",
       {{P, S}, {P + 1, S + 16}, {P + 2, S + 32}},
       {{P, S, S + 16}, {P + 2, S + 32, S + 48}},
       {First, Second, Extended}},
      {"a second line Q opens two entries",
       {{P, S}, {P + 1, S + 16}, {P + 2, S + 32}, {Q, T}, {Q + 1, T + 16}, {Q + 2, T + 32}},
       {{P, S, S + 16}, {P + 2, S + 32, S + 48}, {Q, T, T + 16}, {Q + 2, T + 32, T + 48}},
       {First, Second, Extended, Opened, Opened, Extended}},
      {"a missing page is bridged",
       {{P, S}, {P + 1, S + 16}, {P + 3, S + 48}},
       {{P, S, S + 16}, {P + 3, S + 48, S + 64}},
       {First, Second, Extended}},
      {"the second page is entry 3 even with entry 2's page number",
       {{P, S}, {P, S + 8}},
       {{P, S, S + 16}, {P, S + 8, S + 24}},
       {First, Second}},
      {"the second page is entry 3 even far away",
       {{P, S}, {Q, T}},
       {{P, S, S + 16}, {Q, T, T + 16}},
       {First, Second}},
      {"a third page with entry 3's page number opens entry 4",
       {{P, S}, {P + 1, S + 16}, {P + 1, S + 24}},
       {{P, S, S + 16}, {P + 1, S + 16, S + 32}, {P + 1, S + 24, S + 40}},
       {First, Second, Opened}},
      {"a third page with entry 2's page number opens entry 4",
       {{P, S}, {P + 1, S + 16}, {P, S + 24}},
       {{P, S, S + 16}, {P + 1, S + 16, S + 32}, {P, S + 24, S + 40}},
       {First, Second, Opened}},
      {"falling page numbers: slopes of -16, an entry each",
       {{P + 3, S}, {P + 2, S + 16}, {P + 1, S + 32}, {P, S + 48}},
       {{P + 3, S, S + 16}, {P + 2, S + 16, S + 32}, {P + 1, S + 32, S + 48}, {P, S + 48, S + 64}},
       {First, Second, Opened, Opened}},
      {"on the line of the latest page only",
       {{P, S}, {P + 1, S + 100}, {P + 2, S + 116}},
       {{P, S, S + 16}, {P + 1, S + 100, S + 116}, {P + 2, S + 116, S + 132}},
       {First, Second, Opened}},
      {"a slope of 152 / 9 is not 16",
       {{10, 160}, {11, 176}, {19, 312}},
       {{10, 160, 176}, {11, 176, 192}, {19, 312, 328}},
       {First, Second, Opened}},
      {"a line that begins at entry 3 is held in entries 3 and 4",
       {{P, S}, {Q, T}, {Q + 1, T + 16}, {Q + 2, T + 32}},
       {{P, S, S + 16}, {Q, T, T + 16}, {Q + 2, T + 32, T + 48}},
       {First, Second, Opened, Extended}},
      {"sectors beyond 2^32",
       {{P, 5e12}, {P + 1, 5e12 + 16}, {P + 9, 5e12 + 144}},
       {{P, 5e12, 5e12 + 16}, {P + 9, 5e12 + 144, 5e12 + 160}},
       {First, Second, Extended}},
  };
  for (const GroupingCase& c : cases) {
    Runs runs(64);
    std::vector<RunStep> steps;
    for (auto [page, sector] : c.pages) steps.push_back(runs.grouping.add(page, sector));
    EXPECT_EQ(runs.entries(), c.entries) << c.what;
    EXPECT_EQ(steps, c.steps) << c.what;
    // Row 0's end column flags that entry 3 is written; with one page it keeps the reset mark.
    EXPECT_EQ(runs.endSector[0], c.pages.size() >= 2 ? SECOND_ENTRY_WRITTEN : RUN_EMPTY) << c.what;
    // Elements 0 and 1 hold no entry: the reset's marks stay.
    EXPECT_EQ(runs.page[0], RUN_EMPTY) << c.what;
    EXPECT_EQ(runs.endSector[1], RUN_EMPTY) << c.what;
  }
}

TEST(RunGroupingTest, RunCountFollowsTheEntries) {
  Runs runs(64);
  EXPECT_EQ(runs.grouping.runCount(), 2);
  runs.grouping.add(P, S);
  EXPECT_EQ(runs.grouping.runCount(), 3);  // the index the second page will take
  runs.grouping.add(P + 1, S + 16);
  runs.grouping.add(P + 2, S + 32);
  EXPECT_EQ(runs.grouping.runCount(), 3);
  runs.grouping.add(Q, T);
  // Q is off P's line, so it opens entry 4.
  EXPECT_EQ(runs.grouping.runCount(), 4);
}

TEST(RunGroupingTest, OlderListersEndEntriesOneSectorEarlier) {
  // An end offset of 15 makes each entry end 15 sectors after its page's sector instead of 16.
  Runs runs(64, 15);
  for (auto [page, sector] : {std::pair{P, S}, {P + 1, S + 16}, {P + 2, S + 32}}) runs.grouping.add(page, sector);
  EXPECT_EQ(runs.entries(), (std::vector<Entry>{{P, S, S + 15}, {P + 2, S + 32, S + 47}}));
}

// Entries 2 to the last row are written; a page that needs one more is left
// out, while the latest run still grows.
TEST(RunGroupingTest, FullColumnsKeepWhatFits) {
  // Six rows leave room for entries 2 to 5 only.
  Runs runs(6);
  const std::pair<double, double> pages[] = {{P, S}, {P + 10, S + 1000}, {Q, T}, {Q + 1, T + 16}, {Q + 2, T + 32}};
  for (auto [page, sector] : pages) runs.grouping.add(page, sector);
  EXPECT_EQ(runs.grouping.runCount(), 5);
  // Off every line, this page would need entry 6.
  EXPECT_EQ(runs.grouping.add(P + 500, T + 99'999), RunStep::Dropped);
  // Q + 3 at T + 48 continues the run, so it replaces entry 5 and needs no new row.
  EXPECT_EQ(runs.grouping.add(Q + 3, T + 48), RunStep::Extended);
  // A repeated page number would open entry 6, so the page is dropped and entry 5 keeps T + 48.
  EXPECT_EQ(runs.grouping.add(Q + 3, T + 64), RunStep::Dropped);
  EXPECT_EQ(runs.grouping.droppedPages(), 2);
  EXPECT_EQ(runs.grouping.runCount(), 5);
  EXPECT_EQ(runs.entries().back(), (Entry{Q + 3, T + 48, T + 64}));
}

TEST(RunGroupingTest, ResetClearsRowsUpToItsLastRow) {
  std::vector<double> page(10, 5), sector(10, 5), endSector(10, 5);
  // A last row of 6 clears rows 0 to 6 inclusive; row 7 keeps its 5.
  resetRuns({page, sector, endSector}, 6);
  for (const auto* column : {&page, &sector, &endSector}) {
    EXPECT_EQ((*column)[0], RUN_EMPTY);
    EXPECT_EQ((*column)[6], RUN_EMPTY);
    EXPECT_EQ((*column)[7], 5);
  }
  // A last row beyond the columns clears them all.
  resetRuns({page, sector, endSector});
  EXPECT_EQ(page[9], RUN_EMPTY);
}

}  // namespace
}  // namespace fendral
