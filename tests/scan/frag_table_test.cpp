/*
 * Checks FragTable, a table of fragment columns, and the functions that prepare and fill it:
 * emptyForScan, storeFragment, FragTableSink with its hand-over callback, and resetForClusterScan.
 * FragCount is the index of the last row written and -1 when empty, so two stores leave it at 1.
 * Each test gets a fresh table from the fixture.
 */
#include "scan/frag_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {
namespace {

Fragment fragmentAt(double startSector, double firstPage = 10, double lastPage = 12) {
  Fragment f;
  f.FragFirstPage = firstPage;
  f.FragLastPage = lastPage;
  f.FragStartSector = startSector;
  f.FragEndSector = startSector + 15;
  f.FragObjectId = 77;
  f.FragFileId = 1;
  f.FragMaxPrevPage = 11;
  f.FragPageAtMaxNext = 11;
  return f;
}

class FragTableTest : public ::testing::Test {
 protected:
  // Held through a pointer and built anew for every test, so no test sees another's rows.
  std::unique_ptr<FragTable> table = std::make_unique<FragTable>();
};

TEST_F(FragTableTest, EmptyForScanMarksThreeColumnsOfEveryRowAndYieldsPerRow) {
  table->FragStartSector[0] = 5;
  table->FragStartSector[FRAG_TABLE_BOUND] = 6;
  table->FragFileId[3] = 2;
  Yielder yield;
  // With a no-op hook installed, calls() counts the yields: one per row, kRows in all.
  yield.setTestHook([](std::uint64_t) {});
  emptyForScan(*table, yield);
  EXPECT_EQ(yield.calls(), FragTable::kRows);
  EXPECT_EQ(table->FragCount, -1);
  // The first row, a row past the hand-over point and the bound row are checked, showing that the
  // mark reaches every row.
  for (std::size_t row : {std::size_t{0}, std::size_t{600'002}, std::size_t{FRAG_TABLE_BOUND}}) {
    EXPECT_EQ(table->FragFirstPage[row], -1);
    EXPECT_EQ(table->FragLastPage[row], -1);
    EXPECT_EQ(table->FragObjectId[row], -1);
  }
  // Only FragFirstPage, FragLastPage and FragObjectId are marked; these other columns keep what
  // they held.
  EXPECT_EQ(table->FragStartSector[0], 5);
  EXPECT_EQ(table->FragStartSector[FRAG_TABLE_BOUND], 6);
  EXPECT_EQ(table->FragFileId[3], 2);
}

TEST_F(FragTableTest, StoreWritesTheNextRowWhole) {
  NoYield yield;
  emptyForScan(*table, yield);
  // fragmentAt sets the end sector to start + 15, so the second row ends at 215. The two stores
  // land in rows 0 and 1.
  storeFragment(*table, fragmentAt(100));
  storeFragment(*table, fragmentAt(200, 5, 5));
  EXPECT_EQ(table->FragCount, 1);
  EXPECT_EQ(table->FragStartSector[0], 100);
  EXPECT_EQ(table->FragFirstPage[1], 5);
  EXPECT_EQ(table->FragLastPage[1], 5);
  EXPECT_EQ(table->FragEndSector[1], 215);
  // fragmentAt never sets FragMaxNextPage, yet the stored row reads -50.
  EXPECT_EQ(table->FragMaxNextPage[1], -50);
  EXPECT_EQ(table->FragObjectId[1], 77);
  EXPECT_EQ(table->FragFileId[1], 1);
  EXPECT_EQ(table->FragMaxPrevPage[1], 11);
  EXPECT_EQ(table->FragPageAtMaxNext[1], 11);
}

TEST_F(FragTableTest, The600002ndRowHandsOverRowsZeroTo600001) {
  NoYield yield;
  emptyForScan(*table, yield);
  int handOvers = 0;
  double countAtHandOver = 0;
  // Runs when the sink fills its last row before the hand-over. It records the count and empties
  // the table, as the program's receiver would.
  FragTableSink sink(*table, [&] {
    ++handOvers;
    countAtHandOver = table->FragCount;
    emptyAfterHandOver(*table, yield);
  });
  // A row past the hand-over point is marked to show that emptying after a hand-over leaves it
  // alone.
  table->FragFirstPage[600'002] = 42;
  // 600,001 fragments fill rows 0 to 600,000, so FragCount is 600,000 and no hand-over has
  // happened yet.
  for (int row = 0; row < 600'001; ++row) sink.take(fragmentAt(row));
  EXPECT_EQ(table->FragCount, 600'000);
  EXPECT_EQ(handOvers, 0);
  // This 600,002nd fragment writes row 600,001 and triggers the hand-over with FragCount at
  // 600,001.
  sink.take(fragmentAt(600'001));
  EXPECT_EQ(handOvers, 1);
  EXPECT_EQ(countAtHandOver, 600'001);
  EXPECT_EQ(table->FragCount, -1);
  EXPECT_EQ(table->FragFirstPage[0], -1);
  EXPECT_EQ(table->FragLastPage[600'001], -1);
  // Emptying after the hand-over leaves the start-sector column as it was.
  EXPECT_EQ(table->FragStartSector[600'001], 600'001);
  EXPECT_EQ(table->FragFirstPage[600'002], 42);
  // After a hand-over the next fragment is written to row 0 again.
  sink.take(fragmentAt(7));
  EXPECT_EQ(table->FragCount, 0);
  EXPECT_EQ(table->FragStartSector[0], 7);
}

// resetForClusterScan sets four columns to -10 for rows 0 to RUN_INIT_LAST. FragCount, the rows
// beyond and FragSerial are left as they were.
TEST_F(FragTableTest, ClusterResetStopsBelowTheLastTenRows) {
  table->FragCount = 3;
  table->FragStartSector[RUN_INIT_LAST + 1] = 9;
  table->FragSerial[0] = 4;
  resetForClusterScan(*table);
  EXPECT_EQ(table->FragCount, 3);
  for (const TableColumn* column :
       {&table->FragFirstPage, &table->FragLastPage, &table->FragStartSector, &table->FragEndSector}) {
    EXPECT_EQ((*column)[0], -10);
    EXPECT_EQ((*column)[RUN_INIT_LAST], -10);
  }
  EXPECT_EQ(table->FragStartSector[RUN_INIT_LAST + 1], 9);
  // Still the zero of a freshly built table.
  EXPECT_EQ(table->FragFirstPage[FRAG_TABLE_BOUND], 0);
  EXPECT_EQ(table->FragSerial[0], 4);
}

TEST_F(FragTableTest, StoreRefusesARowBeyondTheBound) {
  // With FragCount at the bound the next row would lie past it, so storeFragment throws
  // out_of_range instead of writing.
  table->FragCount = FRAG_TABLE_BOUND;
  EXPECT_THROW(storeFragment(*table, fragmentAt(1)), std::out_of_range);
}

}  // namespace
}  // namespace fendral
