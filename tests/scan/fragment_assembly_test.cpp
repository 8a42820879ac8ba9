/*
 * Checks how the sector sweep joins pages into fragments. Each test runs sweepImage over a
 * synthetic ScanImage whose pages sit 16 sectors apart, then compares each fragment's first page,
 * last page and start sector. Each case tests one rule: a minimum span, MinPageNo and MaxPageNo,
 * lone pages rated by their checksum, bridging gaps, pages of other phases, and when an opening
 * page takes in the page before it. runAfterFirstChunk sweeps chunk 0 alone so a test can see a
 * run still open where the chunk's own sectors end.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "scan/scan_image.h"
#include "scan/sector_sweep.h"
#include "sources/no_yield.h"

namespace fendral {
namespace {

using test::inputsForSource;
using test::PageSpec;
using test::ScanImage;
using test::sweepImage;

// Room for pages from sector 0 up to the ones near 32,736 used by the chunk-boundary tests.
constexpr std::size_t kSource = 40'000;

struct Expected {
  double first;
  double last;
  double start;
};

void expectFragments(const std::vector<Fragment>& found, std::initializer_list<Expected> expected,
                     const char* what = "") {
  // Stops the test on a size mismatch, before found[k] could be read past its end.
  ASSERT_EQ(found.size(), expected.size()) << what;
  std::size_t k = 0;
  for (const Expected& e : expected) {
    EXPECT_EQ(found[k].FragFirstPage, e.first) << what << " row " << k;
    EXPECT_EQ(found[k].FragLastPage, e.last) << what << " row " << k;
    EXPECT_EQ(found[k].FragStartSector, e.start) << what << " row " << k;
    // Every fragment is expected to end at start + 15 however many pages it holds. For example,
    // pages 10 to 12 starting at 32 end at 47.
    EXPECT_EQ(found[k].FragEndSector, e.start + 15) << what << " row " << k;
    EXPECT_EQ(found[k].FragMaxNextPage, -50) << what << " row " << k;
    ++k;
  }
}

// Unsealed pages are rated -1 on their own; sealed ones 1.
PageSpec unsealed(std::uint32_t pageNo) { return PageSpec{.pageNo = pageNo, .rightChecksum = false}; }
// Uses the default checksum, which is right.
PageSpec sealed(std::uint32_t pageNo) { return PageSpec{.pageNo = pageNo}; }

TEST(FragmentAssemblyTest, ThreePagesInSequence) {
  ScanImage image(kSource);
  image.putPage(32, unsealed(10));
  image.putPage(48, unsealed(11));
  image.putPage(64, unsealed(12));
  // Pages 10, 11 and 12 at sectors 32, 48 and 64 give one fragment starting at 32.
  expectFragments(sweepImage(image, inputsForSource(kSource)), {{10, 12, 32}});

  ScanInputs in = inputsForSource(kSource);
  in.MinFragSpan = 2;  // 12 - 10 is not above it
  expectFragments(sweepImage(image, in), {});
}

TEST(FragmentAssemblyTest, AKeptRunClosesAtItsNextPhaseIndexWhichIsExaminedAgain) {
  ScanImage image(kSource);
  image.putPage(32, unsealed(10));
  image.putPage(48, unsealed(11));
  image.putPage(64, unsealed(12));
  image.putPage(80, sealed(500));  // not the run's page 13: the run closes at 80
  // Page 500 is sealed, so it is kept as a one-page fragment of its own at 80.
  expectFragments(sweepImage(image, inputsForSource(kSource)), {{10, 12, 32}, {500, 500, 80}});
}

TEST(FragmentAssemblyTest, ADroppedRunsCloseIndexCannotOpenButCanBeTakenIn) {
  ScanInputs in = inputsForSource(kSource);
  in.MinFragSpan = 0;  // one-page runs are dropped
  ScanImage lone(kSource);
  lone.putPage(0, sealed(10));
  lone.putPage(16, sealed(500));
  // Page 500 sits at the index where the dropped run of page 10 closes. It cannot open a run
  // there, and alone it is lost.
  expectFragments(sweepImage(lone, in), {}, "page 500 alone is lost");

  ScanImage pair(kSource);
  pair.putPage(0, sealed(10));
  pair.putPage(16, sealed(500));
  pair.putPage(32, sealed(501));
  // Page 501 opens at 32 and takes in page 500 at 16, so the fragment starts at 16.
  expectFragments(sweepImage(pair, in), {{500, 501, 16}}, "page 501 takes page 500 in");
}

TEST(FragmentAssemblyTest, LonePages) {
  ScanImage right(kSource);
  right.putPage(100, sealed(7));
  const auto found = sweepImage(right, inputsForSource(kSource));
  expectFragments(found, {{7, 7, 100}});

  ScanImage wrong(kSource);
  wrong.putPage(100, unsealed(7));
  // Unsealed and alone, page 7 is rated -1 and dropped.
  expectFragments(sweepImage(wrong, inputsForSource(kSource)), {});

  ScanImage tenOn(kSource);  // no checksum, but the tenth next page 160 sectors on
  tenOn.putPage(100, unsealed(7));
  tenOn.putPage(260, unsealed(17));
  // 100 + 160 = 260, and page 17 is 7 + 10, so the two pages join.
  expectFragments(sweepImage(tenOn, inputsForSource(kSource)), {{7, 17, 100}});
}

TEST(FragmentAssemblyTest, GapsOfUpTo100PagePositionsAreBridged) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t pageNo;
    std::initializer_list<Expected> expected;
  } const cases[] = {
      {"30 positions on", 480, 40, {{10, 40, 0}}},
      {"page 111: 100 missing", 1616, 111, {{10, 111, 0}}},
      {"page 112: 101 missing", 1632, 112, {{10, 10, 0}, {112, 112, 1632}}},
      {"page 141 at 2,096", 2096, 141, {{10, 10, 0}, {141, 141, 2096}}},
  };
  // Worked: page 40 at 480 is 30 positions on, with 29 pages missing. Page 111 at 1,616 (101 × 16)
  // has 100 missing and joins. Page 112 at 1,632 (102 × 16) has 101 missing, so it stands alone.
  // Page 141 at 2,096 (131 × 16) also stands alone.
  for (const Case& c : cases) {
    ScanImage image(kSource);
    image.putPage(0, sealed(10));
    image.putPage(c.at, sealed(c.pageNo));
    expectFragments(sweepImage(image, inputsForSource(kSource)), c.expected, c.what);
  }
}

TEST(FragmentAssemblyTest, OpeningPageTakesInThePageBeforeOnlyAfterIndex16) {
  ScanInputs in = inputsForSource(kSource);
  in.MinPageNo = 12;
  for (std::size_t first : {std::size_t{1}, std::size_t{0}}) {
    ScanImage image(kSource);
    // Distinct object ids and pointers show which page's fields the fragment keeps.
    image.putPage(first, PageSpec{.pageNo = 10, .prev = 9, .next = 11, .objectId = 1, .rightChecksum = false});
    image.putPage(first + 16, PageSpec{.pageNo = 11, .prev = 10, .next = 12, .objectId = 2, .rightChecksum = false});
    image.putPage(first + 32, PageSpec{.pageNo = 12, .prev = 11, .next = 13, .objectId = 3, .rightChecksum = false});
    const auto found = sweepImage(image, in);
    // Opened at index 17, page 11 takes in page 10 at 1. Opened at 16, page 11 leaves page 10 at 0
    // out.
    if (first == 1) {
      expectFragments(found, {{10, 12, 1}}, "opened at 17");
    } else {
      expectFragments(found, {{11, 12, 16}}, "opened at 16");
    }
    ASSERT_EQ(found.size(), 1u);
    // The maximum previous pointer is page 12's 11, and the largest next pointer is 13, which
    // belongs to page 12.
    EXPECT_EQ(found[0].FragObjectId, 2);  // the opening page's
    EXPECT_EQ(found[0].FragMaxPrevPage, 11);
    EXPECT_EQ(found[0].FragPageAtMaxNext, 12);
    EXPECT_EQ(found[0].FragFileId, 1);
  }
}

TEST(FragmentAssemblyTest, PagesOfOtherPhasesArePassedOverWhileARunIsOpen) {
  ScanImage image(kSource);
  // The phase-0 run holds pages 100 to 104 at sectors 0 to 64. The phase-8 pages 500 to 509 sit at
  // 8 to 152.
  for (std::uint32_t k = 0; k < 5; ++k) image.putPage(16 * k, unsealed(100 + k));
  for (std::uint32_t k = 0; k < 10; ++k) image.putPage(8 + 16 * k, unsealed(500 + k));
  // The first run closes at 80; page 505 at 88 opens and takes in page 504.
  expectFragments(sweepImage(image, inputsForSource(kSource)), {{100, 104, 0}, {504, 509, 72}});
}

TEST(FragmentAssemblyTest, MaxPageNoStopsOpeningAndKeeping) {
  struct Case {
    const char* what;
    PageSpec page;
    double maxPageNo;
    bool kept;
  } const cases[] = {
      {"pointers below", PageSpec{.pageNo = 10, .prev = 99, .next = 99}, 100, true},
      {"next pointer reaches", PageSpec{.pageNo = 10, .next = 100}, 100, false},
      {"previous pointer reaches", PageSpec{.pageNo = 10, .prev = 100}, 100, false},
      {"page number reaches", PageSpec{.pageNo = 10}, 10, false},
  };
  // A page is kept only while its number and both pointers stay below MaxPageNo; equal counts as
  // reaching it.
  for (const Case& c : cases) {
    ScanInputs in = inputsForSource(kSource);
    in.MaxPageNo = c.maxPageNo;
    ScanImage image(kSource);
    image.putPage(32, c.page);
    EXPECT_EQ(sweepImage(image, in).size(), c.kept ? 1u : 0u) << c.what;
  }
}

TEST(FragmentAssemblyTest, MaxPageNoDropsARunThatReachesIt) {
  ScanInputs in = inputsForSource(kSource);
  in.MaxPageNo = 12;  // the last page reaches it
  ScanImage image(kSource);
  image.putPage(32, unsealed(10));
  image.putPage(48, unsealed(11));
  image.putPage(64, unsealed(12));
  EXPECT_TRUE(sweepImage(image, in).empty());

  in.MaxPageNo = 20;  // a joined page's previous pointer reaches it
  // Replaces page 11 at 48 with one whose previous pointer is 20, the new MaxPageNo.
  image.putPage(48, PageSpec{.pageNo = 11, .prev = 20, .rightChecksum = false});
  EXPECT_TRUE(sweepImage(image, in).empty());
}

TEST(FragmentAssemblyTest, ATakenInPageIsNotJoined) {
  // Page 10 cannot open (its previous pointer reaches MaxPageNo); page 11 opens
  // and takes it in as the first page, without its pointers.
  ScanInputs in = inputsForSource(kSource);
  in.MaxPageNo = 100;
  ScanImage image(kSource);
  image.putPage(32, PageSpec{.pageNo = 10, .prev = 100, .rightChecksum = false});
  image.putPage(48, unsealed(11));
  image.putPage(64, unsealed(12));
  const auto found = sweepImage(image, in);
  expectFragments(found, {{10, 12, 32}});
  // 0, not 100: the taken-in page's previous pointer is not counted.
  EXPECT_EQ(found[0].FragMaxPrevPage, 0);
}

// The run state when the chunk's own sectors end.
RunState runAfterFirstChunk(const ScanInputs& in, const ScanImage& image) {
  // Sweeps chunk 0 from a copy of the image's first buffer-sized bytes. It passes found fragments
  // to a sink that drops them, then returns the run state left at the end.
  const ScanPlan plan = planScan(in);
  SectorSweep sweep(plan);
  std::copy_n(image.bytes().begin(), sweep.chunkBuffer().size(), sweep.chunkBuffer().begin());
  FragmentSinkFn sink([](const Fragment&) {});
  NoYield yield;
  sweep.sweepChunk(0, sink, yield);
  return sweep.runState();
}

// With MinPageNo 1,000, page 5 does not open a run near the chunk's end, but page 0 of type 15
// does.
TEST(FragmentAssemblyTest, WithMinPageNo1000OnlyThePage0OfAFileHeaderOpens) {
  ScanInputs in = inputsForSource(kSource);
  in.MinPageNo = 1000;
  ScanImage page5(kSource);
  page5.putPage(32'752, PageSpec{.pageNo = 5, .prev = 4, .next = 6});
  EXPECT_FALSE(runAfterFirstChunk(in, page5).RunOpen);

  ScanImage page0(kSource);
  page0.putPage(32'752, PageSpec{.pageNo = 0, .type = 15});
  const RunState run = runAfterFirstChunk(in, page0);
  EXPECT_TRUE(run.RunOpen);
  EXPECT_EQ(run.RunFirstPage, 0);
  // It opens, but its run is not kept: neither its last page nor a pointer reaches 1,000.
  EXPECT_TRUE(sweepImage(page0, in).empty());
}

TEST(FragmentAssemblyTest, AcrossAGapTheLastPageRunsAheadAndTheRunCarriesIntoTheNextChunk) {
  ScanImage image(kSource);
  image.putPage(32'736, sealed(10));
  // 32,736 + 160 = 32,896, ten positions after page 10, and page 20 is 10 + 10.
  image.putPage(32'736 + 160, unsealed(20));  // in the look-ahead, found from index 32,752
  const RunState run = runAfterFirstChunk(inputsForSource(kSource), image);
  EXPECT_TRUE(run.RunOpen);
  // Phase 0, because 32,736 is a multiple of 16.
  EXPECT_EQ(run.RunPhase, 0);
  EXPECT_EQ(run.RunLastPage, 20);
  expectFragments(sweepImage(image, inputsForSource(kSource)), {{10, 20, 32'736}});
}

}  // namespace
}  // namespace fendral
