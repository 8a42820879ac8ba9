/*
 * Checks the arithmetic behind each fragment row: whether a row is kept, where a fragment ends,
 * how many pages it spans, where page 32 lies, the cu8 start test, the order of the output fields
 * and the progress percentage.
 */
#include "report/report_rows.h"

#include <gtest/gtest.h>

namespace fendral {
namespace {

// In these cases a row is kept when First+Last+Start+End is above zero and Start is at most the
// bound. For example, -1-1+0+2=0 is dropped while -1-1+0+3=1 is kept.
TEST(ReportRows, KeepTest) {
  const struct {
    double first, last, start, end, bound;
    bool kept;
  } cases[] = {
      {5, 7, 1000, 1015, 2000, true},
      {-10, -10, -10, -10, 2000, false},   // a reset row
      {-1, -1, 0, 2, 2000, false},         // sums to 0
      {-1, -1, 0, 3, 2000, true},          // sums to 1: only the sum counts
      {5, 7, 2000, 2015, 2000, true},      // at the bound
      {5, 7, 2001, 2016, 2000, false},     // beyond it
      {0, 0, 0, 15, 0, true},              // empty ScanEndSector: bound 0
      {0, 0, 16, 31, 0, false},
  };
  for (const auto& c : cases) {
    const FragRowValues row{.First = c.first, .Last = c.last, .Start = c.start, .End = c.end};
    EXPECT_EQ(isKeptFragment(row, c.bound), c.kept) << c.first << " " << c.last << " " << c.start << " " << c.bound;
  }
}

// End starts as Start+15 and is rewritten from the page range, 16 sectors per page. For 5..7 at
// 1000 that gives 3 pages, an end of 1000+3*16=1048, and page 32 at 1000+(32-5)*16=1432. Page 32
// can also lie before Start (33..90 gives -16). A database file start needs First 0 and a range
// that reaches page 32.
TEST(ReportRows, RewrittenEndPagesAndPage32) {
  const struct {
    double first, last, start;
    double end;
    std::int64_t pages;
    bool page32, dbFile;
    double page32Sector;
  } cases[] = {
      {5, 7, 1000, 1048, 3, false, false, 1432},
      {7, 7, 0, 16, 1, false, false, 400},
      {0, 40, 5000, 5656, 41, true, true, 5512},
      {0, 31, 5000, 5512, 32, false, false, 5512},
      {10, 31, 0, 352, 22, false, false, 352},
      {33, 90, 0, 928, 58, false, false, -16},
      {32, 32, 64, 80, 1, true, false, 64},
      {20, 32, 100, 308, 13, true, false, 292},
      {8, 5, 100, 68, 0, false, false, 484},  // Last below First adds no pages
      {0, 4'000'000'000.0, 0, 64'000'000'016.0, 4'000'000'001, true, true, 512},
  };
  for (const auto& c : cases) {
    const FragRowValues row{.First = c.first, .Last = c.last, .Start = c.start, .End = c.start + 15};
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " at " << c.start);
    EXPECT_EQ(fragEndSectorAfter(row), c.end);
    EXPECT_EQ(fragPageCount(row), c.pages);
    EXPECT_EQ(holdsPage32(row), c.page32);
    EXPECT_EQ(isDatabaseFileStart(row), c.dbFile);
    EXPECT_EQ(page32Sector(row), c.page32Sector);
  }
}

// Only exact multiples of 8, negative ones included, count. Starts 4 off a multiple land on a half
// after dividing by 8, and all of them are refused. 2^34 checks values beyond 32 bits.
TEST(ReportRows, MultipleOf8WithHalvesToEven) {
  const struct {
    double start;
    bool cu8;
  } cases[] = {{0, true}, {8, true}, {16, true}, {20, false}, {4, false}, {12, false}, {-8, true}, {-4, false},
               {1, false}, {17'179'869'184.0, true}, {17'179'869'188.0, false}, {8.5, false}};
  for (const auto& c : cases) EXPECT_EQ(startsOnMultipleOf8(c.start), c.cu8) << c.start;
}

TEST(ReportRows, FieldsInTheirOrder) {
  const FragRowValues row{.First = 5, .Last = 7, .Start = 1000, .End = 1048, .MaxPrevPage = 6, .PageAtMaxNext = 7,
                          .FileId = 3, .MaxNextPage = -50, .ObjectId = 117575457};
  const auto f = fragRowFields(row, 12, {100, 2000, 30000, 400000});
  const std::array<double, 11> expected{105, 2007, 31000, 401048, 6, 7, 12, 3, -50, 2, 117575457};
  EXPECT_EQ(f, expected);
}

// The result is i*100/count rounded half to even, less one. For example, 3/200 gives 1.5, which
// rounds to 2 and yields 1, and 5/200 gives 2.5, which also rounds to 2.
TEST(ReportRows, ProgressPercent) {
  const struct {
    double i, count;
    int p;
  } cases[] = {
      {0, 200, -1}, {1, 200, -1},  // 0.5 rounds to 0
      {3, 200, 1},                  // 1.5 rounds to 2
      {5, 200, 1},                  // 2.5 rounds to 2
      {200, 200, 99}, {1, 1, 99}, {0, 1, -1}, {600'001, 600'001, 99}, {300'000, 600'001, 49},
  };
  for (const auto& c : cases) EXPECT_EQ(progressPercent(c.i, c.count), c.p) << c.i << "/" << c.count;
}

}  // namespace
}  // namespace fendral
