/*
 * Checks the numbers planScan derives from ScanInputs, the bounds at which refuseScanInputs turns
 * inputs down, and the progress sweepProgress reports per chunk. Chunks are 32,768 sectors apart,
 * so the million-sector plan puts chunk 32 at 32 × 32,768 = 1,048,576.
 */
#include "scan/scan_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scan/scan_image.h"

namespace fendral {
namespace {

using test::inputsForSource;

TEST(ScanPlanTest, MillionSectorSourceSweepsThirtyThreeChunks) {
  const ScanPlan plan = planScan(inputsForSource(1'000'000));
  EXPECT_EQ(plan.SweepLimit, 1'000'000);
  // 1,000,000 / 32,768 = 30.5 rounds up to 31, yet lastChunk() is 32, so 33 chunks are swept.
  EXPECT_EQ(plan.ChunkCount, 31);
  EXPECT_EQ(plan.lastChunk() + 1, 33);
  EXPECT_EQ(plan.chunkStartSector(plan.lastChunk()), 1'048'576);
  // The span is 32,768 sectors plus 16 × 100 look-ahead; the read is 10 sectors more: 34,378 × 512
  // = 17,601,536.
  EXPECT_EQ(plan.ChunkSpan, 34'368);
  EXPECT_EQ(plan.chunkReadBytes(), 17'601'536);
}

TEST(ScanPlanTest, SweepLimitIsTheSmallerOfEndAndDeviceSize) {
  ScanInputs in = inputsForSource(1'000'000);
  in.DeviceSectors = 70'000;
  EXPECT_EQ(planScan(in).SweepLimit, 70'000);
  // 70,000 / 32,768 is about 2.1, rounded up to 3.
  EXPECT_EQ(planScan(in).ChunkCount, 3);
  in.DeviceSectors = 2'000'000;
  EXPECT_EQ(planScan(in).SweepLimit, 1'000'000);
}

TEST(ScanPlanTest, StartSectorShiftsEveryChunkButNotTheirCount) {
  ScanInputs in = inputsForSource(1'000'000);
  in.ScanStartSector = 7;
  const ScanPlan plan = planScan(in);
  EXPECT_EQ(plan.ChunkCount, 31);
  EXPECT_EQ(plan.chunkStartSector(0), 7);
  EXPECT_EQ(plan.chunkStartSector(32), 1'048'583);
}

TEST(ScanPlanTest, LookAheadSetsSpanAndReadLength) {
  ScanInputs in = inputsForSource(1'000'000);
  in.LookAheadPages = 260'095;
  const ScanPlan plan = planScan(in);
  // At 260,095 pages the read is (4,194,288 + 10) × 512 = 2,147,480,576 bytes, just under 2^31.
  // One page more reaches 2^31 + 5,120, and 260,096 is refused below.
  EXPECT_EQ(plan.ChunkSpan, 16 * 260'095 + 32'768);
  EXPECT_LT(plan.chunkReadBytes(), std::int64_t{1} << 31);
}

TEST(ScanPlanTest, WholeNumberInputsRoundHalvesToEven) {
  ScanInputs in = inputsForSource(100);
  in.MinFragSpan = 2.5;
  in.SectorAlign = 7.5;
  in.MaxFileId = -0.5;
  const ScanPlan plan = planScan(in);
  EXPECT_EQ(plan.MinFragSpan, 2);
  // 2.5 goes down to 2 and 7.5 up to 8, each to its even neighbour; -0.5 goes to zero.
  EXPECT_EQ(plan.SectorAlign, 8);
  EXPECT_EQ(plan.MaxFileId, 0);
}

struct RefusalCase {
  const char* what;
  void (*change)(ScanInputs&);
  bool refused;
};

TEST(ScanInputsTest, RefusesWhatTheSweepCannotUse) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // An end of 1e300 alone passes, since the sweep limit is the smaller of end and device size.
  // Setting both to 1e17 puts them above 2^53, past which doubles skip whole numbers.
  const RefusalCase cases[] = {
      {"defaults", [](ScanInputs&) {}, false},
      {"look-ahead 99", [](ScanInputs& in) { in.LookAheadPages = 99; }, true},
      {"look-ahead 100", [](ScanInputs& in) { in.LookAheadPages = 100; }, false},
      {"look-ahead 260,095", [](ScanInputs& in) { in.LookAheadPages = 260'095; }, false},
      {"look-ahead 260,096", [](ScanInputs& in) { in.LookAheadPages = 260'096; }, true},
      {"look-ahead 100.5", [](ScanInputs& in) { in.LookAheadPages = 100.5; }, true},
      {"look-ahead no number", [](ScanInputs& in) { in.LookAheadPages = nan; }, true},
      {"span 2^31 - 1", [](ScanInputs& in) { in.MinFragSpan = 2'147'483'647; }, false},
      {"span 2^31", [](ScanInputs& in) { in.MinFragSpan = 2'147'483'648.0; }, true},
      {"span -2^31", [](ScanInputs& in) { in.MinFragSpan = -2'147'483'648.0; }, false},
      {"span -2^31 - 1", [](ScanInputs& in) { in.MinFragSpan = -2'147'483'649.0; }, true},
      {"align 1e10", [](ScanInputs& in) { in.SectorAlign = 1e10; }, true},
      {"file id 1e10", [](ScanInputs& in) { in.MaxFileId = 1e10; }, true},
      {"min page no number", [](ScanInputs& in) { in.MinPageNo = nan; }, true},
      {"max page no number", [](ScanInputs& in) { in.MaxPageNo = nan; }, true},
      {"min page negative", [](ScanInputs& in) { in.MinPageNo = -5; }, false},
      {"start negative", [](ScanInputs& in) { in.ScanStartSector = -1; }, true},
      {"start fractional", [](ScanInputs& in) { in.ScanStartSector = 7.5; }, true},
      {"end beyond any disk", [](ScanInputs& in) { in.ScanEndSector = 1e300; }, false},
      {"end and size beyond exact sectors", [](ScanInputs& in) { in.ScanEndSector = in.DeviceSectors = 1e17; }, true},
      {"end negative", [](ScanInputs& in) { in.ScanEndSector = -5; }, false},
      {"end and size far below zero", [](ScanInputs& in) { in.ScanEndSector = in.DeviceSectors = -1e300; }, true},
  };
  for (const RefusalCase& c : cases) {
    ScanInputs in = inputsForSource(1'000'000);
    c.change(in);
    // A refusal is a non-empty text; empty means the inputs are taken.
    EXPECT_EQ(!refuseScanInputs(in).empty(), c.refused) << c.what;
  }
}

TEST(ScanInputsTest, RefusalNamesTheBoxAndNoSweepIsPlanned) {
  ScanInputs in = inputsForSource(1000);
  in.LookAheadPages = 50;
  EXPECT_NE(refuseScanInputs(in).find("跨度"), std::string::npos);
  // planScan throws on these inputs too, so no plan exists for them.
  EXPECT_THROW(planScan(in), std::invalid_argument);
}

TEST(SweepProgressTest, LastShownPercentIs99AndLastChunkLeavesIt) {
  const std::int64_t chunkCount = 31;
  // With 31 chunks, chunk 31 fills the bar while the label stops at 99. Chunk 32, the lastChunk
  // for this count, updates nothing.
  SweepProgress p = sweepProgress(31, chunkCount);
  EXPECT_TRUE(p.update);
  EXPECT_FLOAT_EQ(p.barValue, 1.0f);
  EXPECT_TRUE(p.showPercent);
  EXPECT_EQ(p.percent, 99);
  EXPECT_FALSE(sweepProgress(32, chunkCount).update);
  // 1/31 is 3.2 %: label 2; 0 and up to 2 % leave the label alone.
  EXPECT_EQ(sweepProgress(1, chunkCount).percent, 2);
  EXPECT_FALSE(sweepProgress(0, chunkCount).showPercent);
  // A chunk count of zero gives no update.
  EXPECT_FALSE(sweepProgress(0, 0).update);
}

}  // namespace
}  // namespace fendral
