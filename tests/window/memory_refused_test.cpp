// Memory whose size a box or the table decides, refused as a memory limit
// would refuse it: every road and lister says so, leaves no file that claims
// more than it holds, and the window stays usable.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "report/report_texts.h"
#include "scan/scan_status_texts.h"
#include "support/sized_memory_limit.h"
#include "window/cluster_road/cluster_road.h"
#include "window/road_window.h"
#include "window/sector_road/sector_road.h"

namespace fendral {
namespace {

using Kind = ScanOutcome::Kind;

class MemoryRefusedTest : public test::FragmentedImageRoad {
 protected:
  void runSectorRoad() {
    w.Command800.click();
    w.raw.tick();
  }
  void runClusterRoad() {
    w.Text11.setText(QStringLiteral("0"));
    w.Command8.click();
    w.tu.tick();
  }
};

TEST_F(MemoryRefusedTest, WhatCannotBeHadIsSaidAndTheWindowGoesOn) {
  constexpr std::size_t kGiB = std::size_t{1} << 30;
  const QString noChunk = sweepMemoryText(std::int64_t{2'147'480'576}, -1, true);
  const QString reportMemory = reportMemoryText();
  const struct {
    const char* name;
    SizedMemory use;
    std::size_t limit;
    const char* lookAhead;  // Text59
    std::function<void()> run;
    QString said;  // how the status box begins
    int messages;  // message boxes
  } cases[] = {
      // The largest look-ahead: a chunk of 2 GiB less 2 KiB.
      {"by-sector sweep, its chunk", SizedMemory::Chunk, kGiB, "260095", [this] { runSectorRoad(); }, noChunk, 0},
      {"by-sector sweep, its chunk arrays", SizedMemory::ChunkArrays, 0, "100", [this] { runSectorRoad(); },
       QStringLiteral("内存不足：扫描的数据块（每块 17 MiB）所需的内存无法分配，没有扫描任何扇区，扫描未开始"), 0},
      {"by-cluster sweep, its chunk", SizedMemory::Chunk, 0, "100", [this] { runClusterRoad(); },
       sweepMemoryText(std::int64_t{16} << 20, -1, false), 0},
      {"by-sector report", SizedMemory::ReportText, 0, "100", [this] { runSectorRoad(); }, reportMemory, 1},
      {"by-cluster report", SizedMemory::ReportText, 0, "100", [this] { runClusterRoad(); }, reportMemory, 1},
      {"an older export", SizedMemory::ReportText, 0, "100",
       [this] {
         w.Text16.setText(QStringLiteral(" 0"));
         w.ok1_Click();
       },
       reportMemory, 1},
      {"an older lister", SizedMemory::ListerRuns, 0, "100",
       [this] { w.ScanRangePages4K(w.Text3.text()); }, listerMemoryText(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDriveC drive;
    chooseImage(image->path());
    w.Text59.setText(QString::fromLatin1(c.lookAhead));
    w.Label3.setText(QStringLiteral("扫描进度："));
    w.Label4.setText(QStringLiteral("碎片分析："));
    int messages = 0;
    w.showMessage = [&](const QString&, const QString&) { ++messages; };
    {
      const test::SizedMemoryLimit limit(c.use, c.limit);
      c.run();
    }
    EXPECT_TRUE(w.Text7.text().startsWith(c.said)) << w.Text7.text().toStdString();
    EXPECT_EQ(messages, c.messages);
    EXPECT_TRUE(reportFiles().isEmpty());
    EXPECT_TRUE(w.aserty.rows().empty());
    for (const Control* label : {&w.Label3, &w.Label4})
      EXPECT_FALSE(label->text().contains(QStringLiteral("完成"))) << label->text().toStdString();
    test::expectRunState(w, test::kIdle);
  }
  // A sweep refused for its memory leaves nothing to report.
  {
    test::TempDriveC drive;
    const test::SizedMemoryLimit limit(SizedMemory::Chunk, kGiB);
    w.Text59.setText(QStringLiteral("260095"));
    runSectorRoad();
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::NoMemory);
    EXPECT_FALSE(w.sectorRoad->lastScanOutcome.swept());
  }
  // The same window scans and reports once the memory is there.
  w.Text59.setText(QStringLiteral("100"));
  runSectorRoad();
  EXPECT_EQ(reportFiles().size(), 3);
  test::expectRunState(w, test::kIdle);
}

// A batch handed over during the sweep whose report cannot have its memory:
// the sweep goes on, and the road's end names every such batch.
TEST_F(MemoryRefusedTest, HandedOverBatchesWithoutMemoryAreNamedAtTheEnd) {
  chooseImage(image->path());
  w.sectorRoad->fragBatchLimit = 2;
  int messages = 0;
  w.showMessage = [&](const QString&, const QString&) { ++messages; };
  {
    const test::SizedMemoryLimit limit(SizedMemory::ReportText, 0);
    runSectorRoad();
  }
  EXPECT_EQ(messages, 2);
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);
  EXPECT_TRUE(w.Text7.text().endsWith(QStringLiteral("第 1、2 批的报告文件没有写入，这些批的碎片不在报告中")))
      << w.Text7.text().toStdString();
  EXPECT_EQ(w.Label4.text(), QStringLiteral("碎片分析报告第 1、2 批没有写入"));
  EXPECT_TRUE(reportFiles().isEmpty());
  test::expectRunState(w, test::kIdle);
}

}  // namespace
}  // namespace fendral
