#include "scan/sector_sweep.h"

#include <gtest/gtest.h>
#include "support/test_data.h"

#include <cstdio>
#include <map>
#include <vector>

#include "scan/chunk_arrays.h"
#include "scan/page_confidence.h"
#include "scan/page_recognition.h"
#include "scan/scan_image.h"
#include "sources/no_yield.h"

namespace fendral {
namespace {

using test::inputsForSource;
using test::PageSpec;
using test::ScanImage;
using test::sweepImage;

constexpr std::size_t kSource = 70'000;

struct BoundaryCase {
  const char* what;
  double scanStart;
  std::vector<std::pair<std::size_t, PageSpec>> pages;
  double first, last, start;
};

// Pages at the last own sector of a chunk and at the first sector of the next
// are each found once, at their own sectors, and rated with the look-ahead.
TEST(SectorSweepTest, PagesAtAChunkBoundaryAreFoundOnce) {
  const BoundaryCase cases[] = {
      {"sealed page at index 32,767", 0, {{32'767, PageSpec{.pageNo = 9}}}, 9, 9, 32'767},
      {"sealed page at index 0 of chunk 1", 0, {{32'768, PageSpec{.pageNo = 9}}}, 9, 9, 32'768},
      {"page at 32,767 confirmed by the look-ahead",
       0,
       {{32'767, PageSpec{.pageNo = 9, .rightChecksum = false}},
        {32'783, PageSpec{.pageNo = 10, .rightChecksum = false}}},
       9,
       10,
       32'767},
      {"page at index 0 of chunk 1 confirmed by its next",
       0,
       {{32'768, PageSpec{.pageNo = 9, .rightChecksum = false}},
        {32'784, PageSpec{.pageNo = 10, .rightChecksum = false}}},
       9,
       10,
       32'768},
      {"the same with the sweep started at sector 5",
       5,
       {{32'772, PageSpec{.pageNo = 9, .rightChecksum = false}},
        {32'788, PageSpec{.pageNo = 10, .rightChecksum = false}}},
       9,
       10,
       32'772},
      {"page at index 32,767 with a sweep started at 5", 5, {{32'772, PageSpec{.pageNo = 9}}}, 9, 9, 32'772},
  };
  for (const BoundaryCase& c : cases) {
    ScanImage image(kSource);
    for (const auto& [at, spec] : c.pages) image.putPage(at, spec);
    ScanInputs in = inputsForSource(kSource);
    in.ScanStartSector = c.scanStart;
    const auto found = sweepImage(image, in);
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(found[0].FragFirstPage, c.first) << c.what;
    EXPECT_EQ(found[0].FragLastPage, c.last) << c.what;
    EXPECT_EQ(found[0].FragStartSector, c.start) << c.what;
  }
}

TEST(SectorSweepTest, ARunSpansChunksAndBridgesAGapAcrossTheBoundary) {
  ScanImage image(kSource);
  for (std::uint32_t k = 0; k < 10; ++k)
    image.putPage(32'700 + 16 * k, PageSpec{.pageNo = 1 + k, .rightChecksum = false});
  for (std::uint32_t k = 60; k < 70; ++k)
    image.putPage(32'700 + 16 * k, PageSpec{.pageNo = 1 + k, .rightChecksum = false});
  const auto found = sweepImage(image, inputsForSource(kSource));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].FragFirstPage, 1);
  EXPECT_EQ(found[0].FragLastPage, 70);
  EXPECT_EQ(found[0].FragStartSector, 32'700);
}

TEST(SectorSweepTest, ARunStillOpenWhenTheSweepEndsIsDropped) {
  // The sweep of a 10-sector device reads chunks 0 to 2, whose own sectors
  // end at 98,303; ScanEndSector lets pages up there be taken.
  ScanInputs in = inputsForSource(10);
  in.ScanEndSector = 1'000'000;
  ScanImage image(100'000);
  for (std::uint32_t k = 0; k < 10; ++k) image.putPage(98'200 + 16 * k, PageSpec{.pageNo = 1 + k});
  image.putPage(50'000, PageSpec{.pageNo = 5});
  const auto found = sweepImage(image, in);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].FragStartSector, 50'000);
}

TEST(SectorSweepTest, BytesAReadDoesNotDeliverAreNeverAnEarlierChunksBytes) {
  // Chunk 1 (sectors 32,768 on) cannot be read at all: its buffer must not
  // show chunk 0's page again at sector 32,768 + 100.
  ScanImage image(kSource);
  image.putPage(100, PageSpec{.pageNo = 3});
  test::ImageSource source(image, 32'768, kSource);
  const auto found = test::sweepSource(source, inputsForSource(kSource));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].FragStartSector, 100);
}

TEST(SectorSweepTest, AShortReadKeepsWhatItDeliveredAndEndsTheChunksReading) {
  ScanImage image(kSource);
  image.putPage(100, PageSpec{.pageNo = 3});
  image.putPage(5'000, PageSpec{.pageNo = 4});   // after the bad sectors, in the same chunk
  image.putPage(40'000, PageSpec{.pageNo = 5});  // next chunk
  test::ImageSource source(image, 3'000, 3'010);
  const auto found = test::sweepSource(source, inputsForSource(kSource));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].FragStartSector, 100);
  EXPECT_EQ(found[1].FragStartSector, 40'000);
}

TEST(SectorSweepTest, AChunkAfterAShortReadIsReadWhole) {
  // Chunk 0 stops at sector 20,000, so its look-ahead (from 32,768) is zeros:
  // chunk 1 must read its first sectors itself rather than take them over.
  ScanImage image(kSource);
  image.putPage(32'800, PageSpec{.pageNo = 4});
  test::ImageSource source(image, 20'000, 20'010);
  const auto found = test::sweepSource(source, inputsForSource(kSource));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].FragStartSector, 32'800);
}

// A scene with runs, gaps, a chunk boundary, lone pages and noise; moved as a
// whole, every fragment moves by exactly as many sectors.
void putScene(ScanImage& image, std::size_t shift) {
  const auto put = [&](std::size_t at, PageSpec spec) { image.putPage(at + shift, spec); };
  for (std::uint32_t k = 0; k <= 20; ++k)
    put(1'000 + 16 * k,
        PageSpec{.pageNo = 10 + k, .prev = 9 + k, .next = 11 + k, .objectId = 7, .rightChecksum = false});
  put(5'003, PageSpec{.pageNo = 77});
  put(6'000, PageSpec{.pageNo = 78, .rightChecksum = false});  // rated -1, opens nothing
  for (std::uint32_t k = 0; k <= 60; ++k) {
    if (k > 20 && k < 40) continue;
    put(32'000 + 16 * k, PageSpec{.pageNo = 200 + k, .fileId = 2, .rightChecksum = false});
  }
  for (std::uint32_t k = 0; k <= 100; ++k)
    put(40'005 + 16 * k, PageSpec{.pageNo = 5'000 + k, .next = 5'001 + k, .rightChecksum = false});
  // Noise: bytes that now and then start like a header.
  std::uint32_t x = 12345;
  for (std::size_t s = 50'000; s < 52'000; ++s) {
    std::uint8_t* sector = image.sector(s + shift);
    for (int b = 0; b < 512; ++b) {
      x = x * 1'103'515'245u + 12'345u;
      sector[b] = static_cast<std::uint8_t>(x >> 24);
    }
    if (s % 7 == 0) {
      sector[0] = 1;
      sector[1] = 1;
      sector[36] = 1;
      sector[11] = sector[19] = sector[35] = 0;
    }
  }
}

TEST(SectorSweepTest, ShiftingEveryPageShiftsEveryFragment) {
  ScanImage base(60'000 + 40'000);
  putScene(base, 0);
  const auto expected = sweepImage(base, inputsForSource(base.sectors()));
  ASSERT_GE(expected.size(), 4u);
  for (std::size_t shift : {1u, 9u, 768u, 4'099u, 40'000u}) {
    ScanImage moved(base.sectors());
    putScene(moved, shift);
    const auto found = sweepImage(moved, inputsForSource(moved.sectors()));
    ASSERT_EQ(found.size(), expected.size()) << "shift " << shift;
    for (std::size_t k = 0; k < found.size(); ++k) {
      const Fragment& e = expected[k];
      const Fragment& f = found[k];
      EXPECT_EQ(f.FragStartSector, e.FragStartSector + shift) << "shift " << shift << " row " << k;
      EXPECT_EQ(f.FragEndSector, e.FragEndSector + shift) << "shift " << shift << " row " << k;
      EXPECT_EQ(f.FragFirstPage, e.FragFirstPage);
      EXPECT_EQ(f.FragLastPage, e.FragLastPage);
      EXPECT_EQ(f.FragObjectId, e.FragObjectId);
      EXPECT_EQ(f.FragFileId, e.FragFileId);
      EXPECT_EQ(f.FragMaxPrevPage, e.FragMaxPrevPage);
      EXPECT_EQ(f.FragPageAtMaxNext, e.FragPageAtMaxNext);
    }
  }
}

// A real data file placed at an odd sector of an image with zeros around it:
// the pages pass 1 takes and the ratings pass 2 gives them.
struct RealFile {
  std::size_t taken = 0;
  std::map<int, std::size_t> ratings;
  std::vector<std::int32_t> unconfirmed;
  std::vector<Fragment> fragments;
};

RealFile scanRealFile(const std::vector<std::uint8_t>& file) {
  constexpr std::size_t at = 1'001;
  ScanImage image(at + file.size() / 512 + 1'000);
  image.putBytes(at, file);
  const ScanPlan plan = planScan(inputsForSource(image.sectors()));
  ScanImage chunk(plan.ChunkSpan + CHUNK_READ_MARGIN);
  chunk.putBytes(0, image.bytes());
  ChunkArrays pages(plan.ChunkSpan);
  NoYield yield;
  recognisePages(plan, 0, chunk.bytes(), pages, yield);
  ratePages(plan, chunk.bytes(), pages, yield);
  RealFile result;
  for (std::int32_t i = 0; i < pages.span(); ++i) {
    if (pages.PageNo(i) == -1) continue;
    EXPECT_LT(i, SCAN_CHUNK_SECTORS);
    EXPECT_EQ((i - static_cast<std::int32_t>(at)) % 16, 0) << "a page inside a page at index " << i;
    ++result.taken;
    ++result.ratings[pages.PageConfidence(i)];
    if (pages.PageConfidence(i) != kConfirmedBySequence) result.unconfirmed.push_back(pages.PageNo(i));
  }
  result.fragments = sweepImage(image, inputsForSource(image.sectors()));
  return result;
}

struct RealFileCase {
  const char* name;
  std::size_t taken;
  std::map<int, std::size_t> ratings;
  std::vector<std::int32_t> unconfirmed;  // page numbers not rated 100
  double lastPage;                        // of the one fragment: all pages, gaps bridged
};

TEST(SectorSweepTest, RealDataFiles) {
  const RealFileCase cases[] = {
      // Page checksums: the last page has no page after it and is rated by its checksum.
      {"AngularJs_CRUD_Database1.mdf", 272, {{100, 271}, {1, 1}}, {294}, 294},
      // Torn-page bits where the checksum would be: page 437 has nothing to confirm it.
      {"SessionShoppingCart_NORTHWND.MDF", 408, {{100, 407}, {-1, 1}}, {437}, 437},
  };
  for (const RealFileCase& c : cases) {
    FENDRAL_NEED_TEST_DATA(c.name);
    const auto file = test::readTestFile(c.name);
    const RealFile r = scanRealFile(file);
    EXPECT_EQ(r.taken, c.taken) << c.name;
    EXPECT_EQ(r.ratings, c.ratings) << c.name;
    EXPECT_EQ(r.unconfirmed, c.unconfirmed) << c.name;
    ASSERT_EQ(r.fragments.size(), 1u) << c.name;
    EXPECT_EQ(r.fragments[0].FragFirstPage, 0) << c.name;
    EXPECT_EQ(r.fragments[0].FragLastPage, c.lastPage) << c.name;
    EXPECT_EQ(r.fragments[0].FragStartSector, 1'001) << c.name;
  }
}

}  // namespace
}  // namespace fendral
