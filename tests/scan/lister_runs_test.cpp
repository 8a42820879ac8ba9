#include "scan/lister_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "sources/no_yield.h"

namespace fendral {
namespace {

// Many pages on short lines and lone pages, so that entries outgrow the first rows several times.
std::vector<std::pair<double, double>> manyPages() {
  std::mt19937 random(12);
  std::vector<std::pair<double, double>> pages;
  double sector = 0;
  for (int k = 0; k < 20'000; ++k) {
    sector += 8 * (1 + random() % 4);
    pages.push_back({static_cast<double>(random() % 5000), sector});
  }
  return pages;
}

TEST(ListerRunsTest, GrowingColumnsHoldWhatColumnsOfFullLengthHold) {
  const auto pages = manyPages();
  std::vector<double> page(30'000), sector(30'000), endSector(30'000);
  const RunColumns full{page, sector, endSector};
  resetRuns(full);
  RunGrouping reference(full, 15);
  ListerRuns runs(15);
  for (const auto& [p, s] : pages) {
    reference.add(p, s);
    ASSERT_TRUE(runs.add(p, s));
  }
  ASSERT_EQ(runs.runCount(), reference.runCount());
  ASSERT_GT(runs.runCount(), 5000);
  NoYield yield;
  runs.copyToList(yield);
  for (std::int64_t i = 0; i < runs.runCount() + 10; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool written = i >= 2 && i <= runs.runCount();
    const ListerEntry e = runs.listed(i);
    EXPECT_EQ(e.page, written ? page[at] : 0) << i;
    EXPECT_EQ(e.sector, written ? sector[at] : 0) << i;
    EXPECT_EQ(e.endSector, written ? endSector[at] : 0) << i;
  }
}

TEST(ListerRunsTest, ThePageThatNeedsAnEntryBeyondTheLastIndexIsNotRecorded) {
  ListerRuns runs(15, 6);
  // Unrelated pages in entries 2 to 4, a run in entries 5 and 6.
  for (auto [p, s] : {std::pair{500.0, 100.0}, {10.0, 200.0}, {700.0, 300.0}, {40.0, 640.0}, {41.0, 656.0}})
    ASSERT_TRUE(runs.add(p, s));
  EXPECT_EQ(runs.runCount(), 6);
  // A page on the run's line still replaces entry 6; another page finds no room.
  EXPECT_TRUE(runs.add(42, 672));
  EXPECT_FALSE(runs.add(3, 900));
  EXPECT_EQ(runs.runCount(), 6);
  NoYield yield;
  runs.copyToList(yield);
  EXPECT_EQ(runs.listed(6).page, 42);
  EXPECT_EQ(runs.listed(7).endSector, 0);
}

TEST(ListerRunsTest, TheCopyKeepsOnlyEntriesThatEndAboveSector0) {
  // A start box below 0 gives entries that end at or below 0.
  ListerRuns runs(16);
  runs.add(1, -40);
  runs.add(2, -16);  // ends at sector 0
  runs.add(3, 0);    // off the line of the two before: entry 4
  NoYield yield;
  runs.copyToList(yield);
  EXPECT_EQ(runs.listed(2).page, 0);
  EXPECT_EQ(runs.listed(3).page, 0);
  EXPECT_EQ(runs.listed(4).page, 3);
  EXPECT_EQ(runs.listed(4).endSector, 16);
}

}  // namespace
}  // namespace fendral
