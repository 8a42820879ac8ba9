/*
 * Tests pass 1, recognisePages, which tests the header of each candidate sector of one chunk and,
 * for a sector it takes, records page number, object id, previous and next page, file id and
 * absolute start sector in ChunkArrays; a sector not taken reads -1. The cases cover the accepted
 * header ranges, the fields read, the cutoff at the scan's end sector, SectorAlign, and the
 * refusal of a short buffer. Pass1 builds the plan, a chunk image with its read margin and the
 * arrays, and runs pass 1 over one chosen chunk index.
 */
#include "scan/page_recognition.h"

#include <gtest/gtest.h>

#include <functional>

#include "scan/chunk_arrays.h"
#include "scan/scan_image.h"
#include "sources/no_yield.h"

namespace fendral {
namespace {

using test::inputsForSource;
using test::PageSpec;
using test::ScanImage;

// One chunk of a source, pass 1 run over it as chunk c.
struct Pass1 {
  explicit Pass1(const ScanInputs& in)
      : plan(planScan(in)), image(plan.ChunkSpan + CHUNK_READ_MARGIN), pages(plan.ChunkSpan) {}
  // c places the chunk in the source: index i of chunk c is recorded as sector ScanStartSector +
  // 32,768 c + i.
  void run(std::int64_t c = 0) {
    NoYield yield;
    recognisePages(plan, c, image.bytes(), pages, yield);
  }
  ScanPlan plan;
  ScanImage image;
  ChunkArrays pages;
};

struct HeaderCase {
  const char* what;
  std::function<void(std::uint8_t*)> change;
  bool taken;
};

// Taken: file ids 1 to 9, page types 1 to 18, page number top byte up to 15, and page number 0
// only for type 15; file ids 0 and 10, types 0 and 19 and top bytes of 16 are refused. Page 256
// has low byte 0 but is taken, so the zero test covers the whole number.
TEST(PageRecognitionTest, HeaderTests) {
  const HeaderCase cases[] = {
      {"plain page", [](std::uint8_t*) {}, true},
      {"header version 2", [](std::uint8_t* s) { s[0] = 2; }, false},
      {"file id 0", [](std::uint8_t* s) { s[36] = 0; }, false},
      {"file id 9", [](std::uint8_t* s) { s[36] = 9; }, true},
      {"file id 10 (MaxFileId)", [](std::uint8_t* s) { s[36] = 10; }, false},
      {"page type 0", [](std::uint8_t* s) { s[1] = 0; }, false},
      {"page type 18", [](std::uint8_t* s) { s[1] = 18; }, true},
      {"page type 19", [](std::uint8_t* s) { s[1] = 19; }, false},
      {"page number high byte 15", [](std::uint8_t* s) { s[35] = 15; }, true},
      {"page number high byte 16", [](std::uint8_t* s) { s[35] = 16; }, false},
      {"previous page high byte 16", [](std::uint8_t* s) { s[11] = 16; }, false},
      {"next page high byte 16", [](std::uint8_t* s) { s[19] = 16; }, false},
      {"page 0 of type 1", [](std::uint8_t* s) { s[32] = 0; }, false},
      {"page 0 of type 15 (file header)",
       [](std::uint8_t* s) {
         s[32] = 0;
         s[1] = 15;
       },
       true},
      {"page 256, low byte 0",
       [](std::uint8_t* s) {
         s[32] = 0;
         s[33] = 1;
       },
       true},
  };
  for (const HeaderCase& c : cases) {
    // A fresh chunk for each case, with page 5 at sector 40 before the change.
    Pass1 p(inputsForSource(1'000'000));
    p.image.putPage(40, PageSpec{.pageNo = 5});
    c.change(p.image.sector(40));
    p.run();
    // PageNo -1 means the sector was not taken.
    EXPECT_EQ(p.pages.PageNo(40) != -1, c.taken) << c.what;
  }
}

TEST(PageRecognitionTest, RecordsTheHeaderFieldsOfATakenPage) {
  ScanInputs in = inputsForSource(1'000'000);
  in.ScanStartSector = 1000;
  Pass1 p(in);
  // Values near the top of each accepted range, and an object id with its top four bits set.
  p.image.putPage(77, PageSpec{.pageNo = 0x0F12'3456,
                               .type = 2,
                               .fileId = 3,
                               .prev = 0x0E00'0001,
                               .next = 0x0D00'0002,
                               .objectId = 0xF312'3456});
  p.run(2);
  EXPECT_EQ(p.pages.PageNo(77), 0x0F12'3456);
  EXPECT_EQ(p.pages.PageObjectId(77), 0x0312'3456);  // top four bits of byte 27 cleared
  EXPECT_EQ(p.pages.PrevPageNo(77), 0x0E00'0001);
  EXPECT_EQ(p.pages.NextPageNo(77), 0x0D00'0002);
  EXPECT_EQ(p.pages.PageFileId(77), 3);
  // 1000 + 2 * 32,768 + 77 = 66,613: scan start plus chunk 2's offset plus the index.
  EXPECT_EQ(p.pages.PageStartSector(77), 1000 + 2 * 32'768 + 77);
  // The neighbouring sector was not taken and reads -1 in each field checked.
  EXPECT_EQ(p.pages.PageNo(76), -1);
  EXPECT_EQ(p.pages.PageStartSector(76), -1);
  EXPECT_EQ(p.pages.PageConfidence(76), -1);
}

TEST(PageRecognitionTest, SectorsFromScanEndSectorOnAreNeverPages) {
  // Chunk 30 of a 1,000,000-sector source starts at 983,040.
  Pass1 p(inputsForSource(1'000'000));
  // Index 16,959 is sector 999,999, the last below the scan end; index 16,960 is sector 1,000,000
  // itself.
  p.image.putPage(999'999 - 983'040, PageSpec{.pageNo = 5});
  p.image.putPage(1'000'000 - 983'040, PageSpec{.pageNo = 6});
  p.run(30);
  EXPECT_EQ(p.pages.PageNo(16'959), 5);  // its 16 sectors run past the end
  // Sector 1,000,000 is this source's scan end sector and is not taken.
  EXPECT_EQ(p.pages.PageNo(16'960), -1);
}

TEST(PageRecognitionTest, ScanEndSectorIsTestedNotTheSweepLimit) {
  ScanInputs in = inputsForSource(1'000'000);
  // A device of 100 sectors does not stop the page at index 200 from being taken; PageSpec{} gives
  // page number 1.
  in.DeviceSectors = 100;
  Pass1 p(in);
  p.image.putPage(200, PageSpec{});
  p.run();
  EXPECT_EQ(p.pages.PageNo(200), 1);
}

struct AlignCase {
  double sectorAlign;
  double scanStart;
  std::int32_t index;
  bool taken;
};

// The sector judged is ScanStartSector + index. Align 8 takes sectors 8 and 16 but not 3 or 12;
// align 3 takes 3 and 11, also as 7 + 4, but not 4; align 0 takes any sector; 9 and -1 take none
// of those tried.
TEST(PageRecognitionTest, SectorAlign) {
  const AlignCase cases[] = {
      {8, 3, 5, true},   // sector 8
      {8, 3, 0, false},  // sector 3
      {8, 7, 1, true},
      {8, 7, 0, false},
      {8, 0, 16, true},
      {8, 0, 12, false},
      {3, 0, 3, true},
      {3, 0, 11, true},
      {3, 0, 4, false},
      {3, 7, 4, true},
      {0, 5, 1, true},   // every sector
      {9, 0, 9, false},  // no remainder is 9
      {-1, 0, 7, false},
  };
  for (const AlignCase& c : cases) {
    ScanInputs in = inputsForSource(1'000'000);
    in.SectorAlign = c.sectorAlign;
    in.ScanStartSector = c.scanStart;
    Pass1 p(in);
    p.image.putPage(c.index, PageSpec{});
    p.run();
    EXPECT_EQ(p.pages.PageNo(c.index) != -1, c.taken)
        << "align " << c.sectorAlign << " start " << c.scanStart << " index " << c.index;
  }
}

TEST(PageRecognitionTest, RefusesAChunkShorterThanItsSpan) {
  const ScanPlan plan = planScan(inputsForSource(1000));
  ScanImage image(plan.ChunkSpan - 1);
  ChunkArrays pages(plan.ChunkSpan);
  NoYield yield;
  // A buffer one sector shorter than ChunkSpan makes recognisePages throw std::invalid_argument.
  EXPECT_THROW(recognisePages(plan, 0, image.bytes(), pages, yield), std::invalid_argument);
}

}  // namespace
}  // namespace fendral
