#include "scan/cluster_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "scan/frag_table.h"
#include "scan/run_entries.h"
#include "scan/scan_image.h"
#include "scan/scan_inputs.h"
#include "sources/no_yield.h"

namespace fendral {
namespace {

using test::ImageSource;
using test::PageSpec;
using test::ScanImage;

constexpr std::size_t kChunk = SCAN_CHUNK_SECTORS;

using Entry = test::RunEntry;

ClusterInputs inputsFor(double sectors, double start = 0) {
  ClusterInputs in;
  in.ScanStartSector = start;
  in.MaxFileId = 10;
  in.ScanEndSector = sectors;
  in.DeviceSectors = sectors;
  return in;
}

// A cluster sweep over an image into a run table of its own, read as the
// window reads it: chunks 0 to C, each probed after its read.
struct ClusterRun {
  explicit ClusterRun(const ClusterInputs& in, ClusterPageTest test = ClusterPageTest::Live,
                      std::function<double()> startBox = {})
      : sweep(planClusterSweep(in), runs->columns(), test, std::move(startBox)) {}

  void over(ChunkSource& source) {
    NoYield yield;
    sweep.begin();
    for (std::int64_t c = 0; c <= sweep.plan().LastChunk; ++c) {
      sweep.readChunk(c, source, yield);
      sweep.probeChunk(c, yield);
      ++chunksRead;
    }
  }
  void over(const ScanImage& image) {
    ImageSource source(image);
    over(source);
  }
  std::vector<Entry> entries() const {
    return test::writtenEntries(runs->columns(), static_cast<std::size_t>(sweep.grouping().runCount()));
  }

  std::unique_ptr<RunTable> runs = std::make_unique<RunTable>();
  ClusterSweep sweep;
  int chunksRead = 0;
};

// Pages first, first + 1, ... one every 16 sectors from sector `at`.
void putRun(ScanImage& image, std::size_t at, std::uint32_t first, int pages) {
  for (int k = 0; k < pages; ++k) image.putPage(at + 16 * std::size_t(k), PageSpec{.pageNo = first + std::uint32_t(k)});
}

TEST(ClusterPlanTest, LastChunkAndRefusals) {
  struct Case {
    double end, device, start;
    std::int64_t lastChunk;
  };
  const Case cases[] = {
      {0, 0, 0, 0},             {32'767, 50'000, 0, 0}, {50'000, 32'768, 0, 1}, {100'000, 70'000, 5, 2},
      {-1, 50'000, 0, -1},      {-40'000, 0, 0, -1},    {32'767.5, 1e6, 0, 0},
  };
  for (const Case& c : cases) {
    ClusterInputs in = inputsFor(c.end, c.start);
    in.DeviceSectors = c.device;
    EXPECT_EQ(planClusterSweep(in).LastChunk, c.lastChunk) << c.end << " " << c.device;
  }
  ClusterInputs negative = inputsFor(1000, -8);
  EXPECT_NE(refuseClusterInputs(negative).find("开始扇区不能是负数"), std::string::npos);
  EXPECT_THROW(planClusterSweep(negative), std::invalid_argument);
  EXPECT_EQ(refuseClusterInputs(inputsFor(1000, 100.5)), kFractionalStart);
  for (double huge : {HUGE_VAL, 9.1e15, -1e300}) {
    EXPECT_NE(refuseClusterInputs(inputsFor(huge)).find("扇区数超出范围"), std::string::npos) << huge;
  }
  EXPECT_EQ(refuseClusterInputs(inputsFor(4e12, 4e12)), "");
}

TEST(ClusterSweepTest, RecordsRunsOfPagesAtProbeSectors) {
  ScanImage image(2 * kChunk + 64);
  putRun(image, 8, 100, 5);           // pages 100 to 104, sectors 8 to 72
  putRun(image, 4000, 7, 1);          // a lone page
  putRun(image, kChunk - 32, 500, 4);  // across the chunk boundary
  putRun(image, 6001, 900, 3);        // not at a multiple of 8: never probed
  ClusterRun run(inputsFor(2 * kChunk + 64));
  run.over(image);
  EXPECT_EQ(run.chunksRead, 3);
  EXPECT_EQ(run.entries(), (std::vector<Entry>{{100, 8, 24},
                                               {104, 72, 88},
                                               {7, 4000, 4016},
                                               {500, kChunk - 32, kChunk - 16},
                                               {503, kChunk + 16, kChunk + 32}}));
  EXPECT_EQ(run.runs->ScanRunEndSector[0], SECOND_ENTRY_WRITTEN);
}

TEST(ClusterSweepTest, ProbesCountFromTheStartSector) {
  ScanImage image(kChunk + 2000);
  putRun(image, 1000 + 16, 40, 2);
  putRun(image, 1000 + 4, 90, 1);  // 4 sectors after a probe
  ClusterRun run(inputsFor(kChunk + 2000, 1000));
  run.over(image);
  EXPECT_EQ(run.entries(), (std::vector<Entry>{{40, 1016, 1032}, {41, 1032, 1048}}));
}

TEST(ClusterSweepTest, MaxFileIdOfThePlan) {
  ScanImage image(200);
  image.putPage(8, PageSpec{.pageNo = 3, .fileId = 10});
  image.putPage(16, PageSpec{.pageNo = 4, .fileId = 11});
  ClusterRun run(inputsFor(200));
  run.over(image);
  EXPECT_EQ(run.entries(), (std::vector<Entry>{{3, 8, 24}}));
}

// A sweep length below one chunk reads one whole chunk, also past the length;
// a negative one reads none. Both reset rows 0 to RUN_INIT_LAST only.
TEST(ClusterSweepTest, OneChunkOrNone) {
  ScanImage image(2 * kChunk);
  putRun(image, 20'000, 60, 1);
  putRun(image, kChunk + 80, 61, 1);
  for (double length : {100.0, -1.0}) {
    ClusterRun run(inputsFor(length));
    run.runs->ScanRunPage[5] = 3;
    run.runs->ScanRunEndSector[0] = SECOND_ENTRY_WRITTEN;
    run.runs->ScanRunSector[RUN_INIT_LAST + 1] = 3;
    run.over(image);
    EXPECT_EQ(run.chunksRead, length < 0 ? 0 : 1);
    const std::vector<Entry> found = length < 0 ? std::vector<Entry>{} : std::vector<Entry>{{60, 20'000, 20'016}};
    EXPECT_EQ(run.entries(), found);
    EXPECT_EQ(run.runs->ScanRunPage[5], RUN_EMPTY);
    EXPECT_EQ(run.runs->ScanRunEndSector[0], RUN_EMPTY);
    EXPECT_EQ(run.runs->ScanRunSector[RUN_INIT_LAST + 1], 3);
  }
}

// A chunk read short is probed only where its bytes came from this read: the
// rest of the buffer still holds the chunk before.
TEST(ClusterSweepTest, ShortReadIsProbedOnlyWhereRead) {
  ScanImage image(kChunk + kChunk / 2 + 16);
  putRun(image, kChunk / 2 + 64, 70, 1);         // in chunk 0, at a place chunk 1 does not reach
  putRun(image, kChunk + kChunk / 2 - 8, 71, 1);  // near the end of chunk 1's read
  ClusterRun run(inputsFor(3 * kChunk - 1));
  run.over(image);
  EXPECT_EQ(run.chunksRead, 3);
  EXPECT_EQ(run.entries(),
            (std::vector<Entry>{{70, kChunk / 2 + 64, kChunk / 2 + 80}, {71, kChunk * 3 / 2 - 8, kChunk * 3 / 2 + 8}}));
  EXPECT_EQ(run.sweep.probesTested(), 0);
}

// A read that fails partway leaves the next chunk at its own sectors.
TEST(ClusterSweepTest, ChunkAfterAFailedReadIsReadAtItsOwnStart) {
  ScanImage image(3 * kChunk);
  putRun(image, kChunk + 100 * 8, 80, 1);
  putRun(image, 2 * kChunk + 16, 81, 1);
  ImageSource source(image, kChunk + 5000, kChunk + 5008);
  ClusterRun run(inputsFor(3 * kChunk - 1));
  run.over(source);
  EXPECT_EQ(run.entries(), (std::vector<Entry>{{80, kChunk + 800, kChunk + 816}, {81, 2 * kChunk + 16, 2 * kChunk + 32}}));
}

// Where the sweep seeks: once, to the start, and the chunks read on from
// there, though the reader thread reads each chunk while the one before is
// probed; after a read short, to the next chunk's own start.
TEST(ClusterSweepTest, SeeksOnceAndAgainOnlyAfterAReadShort) {
  struct SeekLog : ChunkSource {
    explicit SeekLog(ChunkSource& inner) : inner(inner) {}
    void seekToSector(double sector) override {
      seeks.push_back(sector);
      inner.seekToSector(sector);
    }
    std::size_t read(std::span<std::uint8_t> bytes) override { return inner.read(bytes); }
    ChunkSource& inner;
    std::vector<double> seeks;
  };
  ScanImage image(3 * kChunk + 8);
  putRun(image, 2 * kChunk + 8 + 16, 81, 1);
  const struct {
    const char* what;
    std::size_t badFrom, badTo;
    std::vector<double> seeks;
  } cases[] = {
      {"whole reads", SIZE_MAX, SIZE_MAX, {8}},
      {"chunk 1 read short", kChunk + 5000, kChunk + 5008, {8, 2 * kChunk + 8}},
  };
  for (const auto& c : cases) {
    ImageSource imageSource(image, c.badFrom, c.badTo);
    SeekLog source(imageSource);
    ClusterRun run(inputsFor(3 * kChunk - 1, 8));
    run.over(source);
    EXPECT_EQ(source.seeks, c.seeks) << c.what;
    EXPECT_EQ(run.entries(), (std::vector<Entry>{{81, 2 * kChunk + 24, 2 * kChunk + 40}})) << c.what;
  }
}

// The older sweep: file id 1 only; each probe that may be a page counts its
// sector from the start box as it reads at that moment.
TEST(ClusterSweepTest, PrimaryTestAndStartReadAgain) {
  ScanImage image(kChunk);
  image.putPage(8, PageSpec{.pageNo = 3});
  image.putPage(16, PageSpec{.pageNo = 4, .fileId = 2});
  image.putPage(24, PageSpec{.pageNo = 0, .type = 1});
  double startBox = 0;
  int reads = 0;
  ClusterRun run(inputsFor(100), ClusterPageTest::Primary, [&] {
    ++reads;
    return startBox += 1000;
  });
  run.over(image);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(run.entries(), (std::vector<Entry>{{3, 1008, 1024}, {0, 2024, 2040}}));
}

}  // namespace
}  // namespace fendral
