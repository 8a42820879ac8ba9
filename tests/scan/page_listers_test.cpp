// The older page listers and range scanners over images in memory: the rows,
// the progress and the faults their sweeps meet.
#include "scan/page_listers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "scan/scan_image.h"
#include "sources/no_yield.h"
#include "sources/number_texts.h"

namespace fendral {

namespace {

using test::ImageProbeSource;
using test::PageSpec;
using test::ScanImage;

// Records what a sweep shows; the boxes hold fixed numbers unless a test changes them.
struct RecordingHost : ListerHost {
  // Every progress value is kept, so tests count probes by bars.size().
  void setProgress(float v) override { bars.push_back(v); }
  void setProgressText(const QString& t) override { texts.push_back(t); }
  // Counts its reads and on read number changeStartAt switches to changedStart, so a test can
  // change the start box mid-sweep; the default -1 never matches.
  double startSector() override {
    ++startReads;
    if (startReads == changeStartAt) start = changedStart;
    return start;
  }
  double endSector() override { return end; }
  // True once stopAfterBars progress values have been recorded; SIZE_MAX never stops the sweep.
  bool stopping() override { return bars.size() >= stopAfterBars; }

  std::vector<float> bars;
  std::vector<QString> texts;
  double start = 0;
  double end = 0;
  int startReads = 0;
  int changeStartAt = -1;
  double changedStart = 0;
  std::size_t stopAfterBars = SIZE_MAX;
};

// Pages first to last of one file, page p at sector at + 16 (p - first).
void putFile(ScanImage& image, std::size_t at, std::uint32_t first, std::uint32_t last) {
  // With first above last the loop adds no page.
  for (std::uint32_t p = first; p <= last; ++p) image.putPage(at + 16 * (p - first), {.pageNo = p});
}

// sourceSectors sizes the sweep as the dialog's file size would, while length caps the bytes the
// source delivers.
ListerOutcome listDisk(DiskLister member, const ScanImage& image, double sourceSectors,
                       std::size_t length = SIZE_MAX) {
  ImageProbeSource source(image, length);
  RecordingHost host;
  NoYield yield;
  return scanDiskPages(member, source, sourceSectors, host, yield);
}

// The rows expected from the 4K, 8K and by-sector disk listers for one placement of pages.
struct DiskCase {
  const char* what;
  std::function<void(ScanImage&)> place;
  std::vector<ListerRow> rows4K, rows8K, rowsBySector;  // in listing order
};

// The 8K lister probes every 16 sectors, so it misses a file 8 sectors in and never probes page 19
// at sector 312, which the other two pair with page 10 since 152 / 9 truncates to 16. A file 1
// sector in is missed by all three, and a type 0 page numbered 0 is taken only by the 4K and 8K
// listers.
TEST(PageListersTest, RowsOfTheThreeListers) {
  const DiskCase cases[] = {
      {"a file of 5 pages from sector 0", [](ScanImage& i) { putFile(i, 0, 0, 4); },
       {{0, 4, 0, 79}}, {{0, 4, 0, 79}}, {{0, 4, 0, 79}}},
      {"a file of 1 page", [](ScanImage& i) { putFile(i, 0, 0, 0); },
       {{0, 0, 0, 15}}, {{0, 0, 0, 15}}, {{0, 0, 0, 15}}},
      {"the file 8 sectors in", [](ScanImage& i) { putFile(i, 8, 0, 4); },
       {{0, 4, 8, 87}}, {}, {{0, 4, 8, 87}}},
      {"the file 1 sector in", [](ScanImage& i) { putFile(i, 1, 0, 4); }, {}, {}, {}},
      {"two unrelated pages", [](ScanImage& i) { i.putPage(400, {.pageNo = 100}); i.putPage(640, {.pageNo = 7}); },
       {{100, 100, 400, 415}, {7, 7, 640, 655}}, {{100, 100, 400, 415}, {7, 7, 640, 655}},
       {{100, 100, 400, 415}, {7, 7, 640, 655}}},
      {"152 sectors over 9 pages", [](ScanImage& i) { i.putPage(160, {.pageNo = 10}); i.putPage(312, {.pageNo = 19}); },
       {{10, 19, 160, 327}}, {{10, 10, 160, 175}}, {{10, 19, 160, 327}}},
      {"a file header page of type 0 with number 0",
       [](ScanImage& i) { i.putPage(16, {.pageNo = 0, .type = 0}); }, {{0, 0, 16, 31}}, {{0, 0, 16, 31}}, {}},
      {"no page", [](ScanImage&) {}, {}, {}, {}},
  };
  for (const DiskCase& c : cases) {
    // A 700-sector image swept as 700 sectors by each lister in turn.
    ScanImage image(700);
    c.place(image);
    EXPECT_EQ(listDisk(DiskLister::Pages4K, image, 700).rows, c.rows4K) << c.what;
    EXPECT_EQ(listDisk(DiskLister::Pages8K, image, 700).rows, c.rows8K) << c.what;
    EXPECT_EQ(listDisk(DiskLister::PagesBySector, image, 700).rows, c.rowsBySector) << c.what;
  }
}

TEST(PageListersTest, ProgressAfterEveryProbeBelow1) {
  ScanImage image(64);
  ImageProbeSource source(image);
  NoYield yield;
  RecordingHost host4K, host8K;
  // The same image and source serve both listers.
  scanDiskPages(DiskLister::Pages4K, source, 60, host4K, yield);
  scanDiskPages(DiskLister::Pages8K, source, 60, host8K, yield);
  // The 4K lister probes every 8 sectors and the 8K every 16; each bar is the probe's sector over
  // the 60-sector sweep, so the last 4K bar is 56 / 60 and no bar reaches 1.
  ASSERT_EQ(host4K.bars.size(), 8u);  // sectors 0, 8, ... 56
  EXPECT_EQ(host4K.bars.back(), static_cast<float>(56.0 / 60.0));
  EXPECT_EQ(host4K.texts.back(), singleText(static_cast<float>(56.0 / 60.0)));
  EXPECT_EQ(host4K.texts.size(), 8u);
  ASSERT_EQ(host8K.bars.size(), 4u);  // sectors 0, 16, 32, 48
  EXPECT_EQ(host8K.bars.back(), static_cast<float>(48.0 / 60.0));
  // The 8K lister moves the bar but writes no text.
  EXPECT_TRUE(host8K.texts.empty());
}

// The dialog's file sizes the sweep; the source read may be shorter.
TEST(PageListersTest, ProbesPastTheSourcesEndTestZerosNotTheLastPageAgain) {
  // Only 24 sectors exist while the sweep covers 64: later probes test zeros, so page 1 at sector
  // 8 gives one row, sourceEnd marks byte 24 * 512 where reads ran out, and running out is not a
  // failed probe.
  ScanImage image(24);
  image.putPage(8, {.pageNo = 1});
  for (DiskLister member : {DiskLister::Pages4K, DiskLister::PagesBySector}) {
    const ListerOutcome out = listDisk(member, image, 64);
    EXPECT_EQ(out.rows, (std::vector<ListerRow>{{1, 1, 8, 23}}));
    EXPECT_EQ(out.sourceEnd, 24 * 512);
    EXPECT_EQ(out.failedProbes, 0);
  }
}

TEST(PageListersTest, LastProbeReadShortStillTestsWhatItDelivered) {
  ScanImage image(32);
  // The page is listed even though its checksum is not right.
  image.putPage(16, {.pageNo = 1, .rightChecksum = false});
  // The source ends 100 bytes into sector 16: the header's first 96 bytes are there.
  const std::size_t length = 16 * 512 + 100;
  // The sweep covers 8,292 / 512, about 16.2 sectors, so the last probe at sector 16 gets only 100
  // bytes; the row is still listed, and a short read that delivered data leaves sourceEnd at -1.
  const ListerOutcome out = listDisk(DiskLister::Pages4K, image, length / 512.0, length);
  EXPECT_EQ(out.rows, (std::vector<ListerRow>{{1, 1, 16, 31}}));
  EXPECT_EQ(out.sourceEnd, -1);
}

TEST(PageListersTest, AFailingStretchIsCountedAndShiftsTheLaterProbes) {
  ScanImage image(64);
  image.putPage(24, {.pageNo = 30});
  // Bytes 8 * 512 to 9 * 512 fail to read, so the probe at sector 8 fails.
  ImageProbeSource source(image, SIZE_MAX, 8 * 512, 9 * 512);
  RecordingHost host;
  NoYield yield;
  const ListerOutcome out = scanDiskPages(DiskLister::Pages4K, source, 64, host, yield);
  // The failing probe counts once and is not taken for the source's end.
  EXPECT_EQ(out.failedProbes, 1);
  EXPECT_EQ(out.sourceEnd, -1);
  // The read at sector 8 delivered nothing, so probe 3 starts at byte 11,776,
  // one sector before the page: the page is not seen.
  EXPECT_TRUE(out.rows.empty());
}

TEST(PageListersTest, ThePageBeyondTheLastIndexEndsTheSweepAndTheRestIsListed) {
  ScanImage image(200);
  // Ten pages 16 sectors apart numbered 1000, 993, 986 and on down by 7: falling numbers never
  // pair, so each page needs its own entry.
  for (std::uint32_t k = 0; k < 10; ++k) image.putPage(16 * k, {.pageNo = 1000 - 7 * k});
  ImageProbeSource source(image);
  RecordingHost host;
  NoYield yield;
  // Last index 5: with entries starting at 2, the pages at sectors 0, 16, 32 and 48 fill entries 2
  // to 5 and the page at 64 finds none, so the sweep ends full at sector 64 with four rows.
  const ListerOutcome out = scanDiskPages(DiskLister::Pages4K, source, 200, host, yield, 5);
  EXPECT_TRUE(out.full);
  EXPECT_EQ(out.fullSector, 64);
  EXPECT_EQ(out.rows.size(), 4u);
}

TEST(PageListersTest, StopsWhenTheWindowCloses) {
  ScanImage image(200);
  putFile(image, 0, 0, 4);
  ImageProbeSource source(image);
  RecordingHost host;
  // The window closes once three bars have been shown.
  host.stopAfterBars = 3;
  NoYield yield;
  const ListerOutcome out = scanDiskPages(DiskLister::PagesBySector, source, 200, host, yield);
  EXPECT_TRUE(out.stopped);
  // A stopped sweep lists no rows, though the file at sector 0 was probed.
  EXPECT_TRUE(out.rows.empty());
  EXPECT_EQ(host.bars.size(), 3u);
}

struct RangeRun {
  ListerOutcome outcome;
  RecordingHost host;
  int reads;
};

// start and end fill the start and end boxes, limit goes to the scanner, and reads records how
// many reads the source served.
RangeRun range(bool by4K, const ScanImage& image, double start, double limit, double end = 0) {
  ImageProbeSource source(image);
  RangeRun run;
  run.host.start = start;
  run.host.end = end;
  NoYield yield;
  run.outcome = by4K ? scanRangePages4K(source, start, limit, run.host, yield)
                     : scanRangePagesBySector(source, start, limit, run.host, yield);
  run.reads = source.reads();
  return run;
}

TEST(PageListersTest, RangeScannersOverAFileFromSector0) {
  ScanImage image(200);
  putFile(image, 0, 0, 4);
  // The 4K range scanner ends a run 16 sectors after its last page (64 + 16 = 80), the by-sector
  // one 15 sectors after it (79).
  EXPECT_EQ(range(true, image, 0, 200).outcome.rows, (std::vector<ListerRow>{{0, 4, 0, 80}}));
  EXPECT_EQ(range(false, image, 0, 200).outcome.rows, (std::vector<ListerRow>{{0, 4, 0, 79}}));
}

TEST(PageListersTest, RangeScannersFromStart1000WithLimit100) {
  ScanImage image(1200);
  image.putPage(1024, {.pageNo = 64});
  const RangeRun by4K = range(true, image, 1000, 100);
  // 12 probes from sector 1,000, 8 sectors apart, past the limit.
  EXPECT_EQ(by4K.host.bars.size(), 12u);
  // Sector 1024 is the fourth probe from 1000 (1000 + 3 * 8) and gives page 64 ending at 1024 + 16
  // = 1040.
  EXPECT_EQ(by4K.outcome.rows, (std::vector<ListerRow>{{64, 64, 1024, 1040}}));
  const RangeRun bySector = range(false, image, 1000, 100);
  // Given start 1000 and limit 100, the by-sector scanner reads nothing and shows no bar.
  EXPECT_EQ(bySector.reads, 0);
  EXPECT_TRUE(bySector.outcome.rows.empty());
  EXPECT_TRUE(bySector.host.bars.empty());
}

TEST(PageListersTest, RangeScannersHeaderTestsDiffer) {
  ScanImage image(64);
  // A previous page top byte of 1 is refused by the 4K range scanner but taken by the by-sector
  // one.
  image.putPage(16, {.pageNo = 2, .prev = 0x01000000});  // previous page's top byte 1
  image.putPage(32, {.pageNo = 9});
  // Byte 2 = 5 works the other way: taken by the 4K scanner, refused by the by-sector one.
  image.sector(32)[2] = 5;
  EXPECT_EQ(range(true, image, 0, 64).outcome.rows, (std::vector<ListerRow>{{9, 9, 32, 48}}));
  EXPECT_EQ(range(false, image, 0, 64).outcome.rows, (std::vector<ListerRow>{{2, 2, 16, 31}}));
}

TEST(PageListersTest, RangePages4KShowsAPercentFrom2PerCent) {
  ScanImage image(800);
  // 800 sectors at one probe every 8 sectors.
  const RangeRun run = range(true, image, 0, 800);  // 100 probes
  ASSERT_EQ(run.host.bars.size(), 100u);
  // Probe 2 (2 per cent) is the first to write the label; at half the range it reads 49.
  ASSERT_EQ(run.host.texts.size(), 98u);
  // The label carries a leading space and a space before the percent sign.
  EXPECT_EQ(run.host.texts.front(), QStringLiteral(" 1 %"));
  EXPECT_EQ(run.host.texts[48], QStringLiteral(" 49 %"));
}

TEST(PageListersTest, RangePagesBySectorShowsTheShareOfTheBoxesEvery10000Sectors) {
  ScanImage image(20'000);
  // Progress falls only on multiples of 10,000 below the 20,000-sector range: sectors 0 and
  // 10,000.
  const RangeRun run = range(false, image, 0, 20'000, 20'000);
  // Sector 0 has no share done yet; sector 10,000 is half of Text9 - Text11.
  EXPECT_EQ(run.host.bars, std::vector<float>{0.5f});
  EXPECT_EQ(run.host.texts, std::vector<QString>{QStringLiteral(" 49 %")});
}

TEST(PageListersTest, RangePages4KReadsTheStartBoxAtEveryProbe) {
  ScanImage image(64);
  image.putPage(24, {.pageNo = 5});
  ImageProbeSource source(image);
  RecordingHost host;
  host.changeStartAt = 3;  // the box reads 100 from the third probe on
  host.changedStart = 100;
  NoYield yield;
  const ListerOutcome out = scanRangePages4K(source, 0, 64, host, yield);
  // The page at image sector 24 is listed at 124: a row's sector follows the start box's value at
  // the probe that found it, here 100 + 24.
  EXPECT_EQ(out.rows, (std::vector<ListerRow>{{5, 5, 124, 140}}));
}

}  // namespace
}  // namespace fendral
