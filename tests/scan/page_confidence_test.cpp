/*
 * Tests the page checksum over a 16-sector page and pass 2, ratePages, which gives each page found
 * by pass 1 a confidence: 100 when pages further on continue its numbering, 1 when its stored
 * checksum matches, and -1 otherwise. Pass2 plans a scan of a 1,000,000-sector source, fills one
 * chunk image, runs recognisePages and then ratePages, and counts the checksums computed from the
 * yields ratePages makes beyond those it makes over empty arrays.
 */
#include "scan/page_confidence.h"

#include <gtest/gtest.h>

#include <vector>

#include "scan/chunk_arrays.h"
#include "scan/page_checksum.h"
#include "scan/page_recognition.h"
#include "scan/scan_image.h"
#include "sources/bytes.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {
namespace {

using test::inputsForSource;
using test::PageSpec;
using test::ScanImage;

// The page the checksum is explained with: page 5, type 1, file 1, else zero.
void putExamplePage(ScanImage& image, std::size_t at, std::uint32_t stored) {
  // rightChecksum false keeps putPage from writing a checksum, so the next line alone sets the
  // stored value.
  image.putPage(at, PageSpec{.pageNo = 5, .type = 1, .fileId = 1, .rightChecksum = false});
  // Written after putPage, so putPage cannot overwrite the stored value.
  putLe32(image.sector(at), kStoredChecksumAt, stored);
}

TEST(PageChecksumTest, ExamplePage) {
  ScanImage image(16);
  putExamplePage(image, 0, 0);
  EXPECT_EQ(PageChecksum(image.sector(0)), 8'552'448u);
  // The stored checksum is left out of its own sum.
  putLe32(image.sector(0), kStoredChecksumAt, 0xDEAD'BEEF);
  EXPECT_EQ(PageChecksum(image.sector(0)), 8'552'448u);
  // The last sector is not rotated.
  image.sector(15)[0] = 1;
  // Bit 0 of sector 15's first byte adds exactly 1, so that sector's words enter the sum
  // unshifted.
  EXPECT_EQ(PageChecksum(image.sector(0)), 8'552'449u);
}

// One set bit at byte 100 of sector s lands at bit 15 - s of the sum: sector 0 gives 1 << 15 =
// 32,768 and sector 15 gives 1.
TEST(PageChecksumTest, EachSectorIsRotatedByFifteenLessItsNumber) {
  ScanImage image(16);
  for (int s = 0; s < 16; ++s) {
    // Clears all 16 sectors each round, so only this round's bit is summed.
    std::fill(image.sector(0), image.sector(16), 0);
    image.sector(s)[100] = 1;  // word 25, bit 0
    EXPECT_EQ(PageChecksum(image.sector(0)), 1u << (15 - s)) << "sector " << s;
  }
}

// One chunk after passes 1 and 2, with the yields of pass 2 counted.
struct Pass2 {
  Pass2()
      : plan(planScan(inputsForSource(1'000'000))), image(plan.ChunkSpan + CHUNK_READ_MARGIN), pages(plan.ChunkSpan) {}
  // A page without a right checksum, so it can rate above -1 only by look-ahead; sealedPage keeps
  // PageSpec's default, which these tests rate 1.
  void page(std::size_t at, std::uint32_t pageNo) {
    image.putPage(at, PageSpec{.pageNo = pageNo, .rightChecksum = false});
  }
  void sealedPage(std::size_t at, std::uint32_t pageNo) { image.putPage(at, PageSpec{.pageNo = pageNo}); }
  // Pass 1 and then pass 2 on the same arrays; the baseline is the yield count of ratePages over
  // empty arrays, so yields minus baseline leaves only the checksum yields.
  void run() {
    NoYield none;
    recognisePages(plan, 0, image.bytes(), pages, none);
    yields = countYields(pages);
    ChunkArrays nothing(plan.ChunkSpan);
    baseline = countYields(nothing);
  }
  // Each call counts the yields of one ratePages run through the Yielder's calls().
  std::uint64_t countYields(ChunkArrays& arrays) {
    Yielder counter;
    counter.setTestHook([](std::uint64_t) {});
    ratePages(plan, image.bytes(), arrays, counter);
    return counter.calls();
  }
  // Checksums computed: each yields once after each of its 16 sectors.
  std::uint64_t checksums() const { return (yields - baseline) / 16; }
  ScanPlan plan;
  ScanImage image;
  ChunkArrays pages;
  std::uint64_t yields = 0;
  std::uint64_t baseline = 0;
};

// A right stored checksum rates 1; a wrong or zero one rates -1 after one checksum; byte 70 set
// gives -1 with no checksum computed at all.
TEST(PageConfidenceTest, ExamplePageIsRatedByItsChecksum) {
  struct Case {
    const char* what;
    std::uint32_t stored;
    int byte70;
    int rating;
    std::uint64_t checksums;
  } const cases[] = {
      {"right checksum", 8'552'448, 0, 1, 1},
      {"wrong checksum", 8'552'449, 0, -1, 1},
      {"no checksum", 0, 0, -1, 1},
      {"byte 70 set: never summed", 8'552'448, 1, -1, 0},
  };
  for (const Case& c : cases) {
    Pass2 p;
    putExamplePage(p.image, 100, c.stored);
    p.image.sector(100)[70] = static_cast<std::uint8_t>(c.byte70);
    p.run();
    EXPECT_EQ(p.pages.PageConfidence(100), c.rating) << c.what;
    EXPECT_EQ(p.checksums(), c.checksums) << c.what;
  }
}

TEST(PageConfidenceTest, NextPageSixteenSectorsOnConfirmsWithoutAChecksum) {
  Pass2 p;
  p.page(100, 7);
  p.page(116, 8);
  p.run();
  // Page 7 at 100 is confirmed by page 8 sixteen sectors on and rates 100 with no checksum; only
  // page 8 gets summed.
  EXPECT_EQ(p.pages.PageConfidence(100), 100);
  EXPECT_EQ(p.pages.PageConfidence(116), -1);  // no page at 132: falls through to its checksum
  EXPECT_EQ(p.checksums(), 1u);

  // The same pair with page 8 sealed: its right checksum now rates it 1.
  Pass2 sealed;
  sealed.page(100, 7);
  sealed.sealedPage(116, 8);
  sealed.run();
  EXPECT_EQ(sealed.pages.PageConfidence(116), 1);
}

// Page 20 at sector 0 looks for page 20 + a at sector 16a: 48 is a = 3 with page 23, 160 is a = 10
// with page 30, and 1600 is a = 100 with page 120, while 161 is one sector off the step. Two such
// finds rate 100; one alone leaves the checksum to decide.
TEST(PageConfidenceTest, TwoLookAheadConfirmationsRate100) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, std::uint32_t>> later;
    bool sealed;
    int rating;
  } const cases[] = {
      {"a = 3 and a = 10", {{48, 23}, {160, 30}}, false, 100},
      {"a = 3 only (31 at a = 10)", {{48, 23}, {160, 31}}, false, -1},
      {"a = 3 only, right checksum", {{48, 23}, {160, 31}}, true, 1},
      {"a = 100 is the last position", {{48, 23}, {1600, 120}}, false, 100},
      {"a = 101 is beyond the look-ahead", {{48, 23}, {1616, 121}}, false, -1},
      {"a page of another phase does not count", {{48, 23}, {161, 30}}, false, -1},
  };
  for (const Case& c : cases) {
    Pass2 p;
    if (c.sealed)
      p.sealedPage(0, 20);
    else
      p.page(0, 20);
    for (auto [at, pageNo] : c.later) p.page(at, pageNo);
    p.run();
    EXPECT_EQ(p.pages.PageConfidence(0), c.rating) << c.what;
  }
}

// Sector 32,767 is the last of the chunk's own 32,768 sectors and is rated; 33,000 lies beyond
// them, where pass 1 still records the page but pass 2 leaves its rating at -1.
TEST(PageConfidenceTest, OnlyTheChunksOwnSectorsAreRated) {
  Pass2 p;
  p.sealedPage(32'767, 9);
  p.sealedPage(33'000, 9);
  p.run();
  EXPECT_EQ(p.pages.PageConfidence(32'767), 1);
  EXPECT_EQ(p.pages.PageNo(33'000), 9);
  EXPECT_EQ(p.pages.PageConfidence(33'000), -1);
}

}  // namespace
}  // namespace fendral
