// The by-cluster road driven as the window's model: buttons clicked and the
// timer fired by hand, over a synthetic FAT32 volume holding data-file pages.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "report/by_cluster_report.h"
#include "report/report_names.h"
#include "scan/frag_table.h"
#include "scan/scan_status_texts.h"
#include "support/disk_image.h"
#include "support/report_decoder.h"
#include "window/cluster_road/cluster_road.h"
#include "window/road_texts.h"
#include "window/road_window.h"
#include "window/window_texts.h"

namespace fendral {
namespace {

using test::expectRunState;
using test::kIdle;
using test::kRunning;
using test::RunState;

constexpr RunState kArmed{false, false, false, false, true};

// A FAT32 volume of 100,000 sectors: 32 reserved sectors, 2 FATs of 100, so
// its data region starts at sector 232.
constexpr std::uint32_t kVolumeSectors = 100'000;
constexpr double kDataStart = 232;

class ClusterRoadTest : public test::RoadWindow {
 protected:
  ClusterRoadTest() : image(folder.filePath("fat32.img"), std::uint64_t{kVolumeSectors} * 512) { fillVolume(image); }

  static void fillVolume(test::DiskImage& volume) {
    volume.putFat32BootSector(32, 2, 100, kVolumeSectors);
    // Pages 10 to 20 at sector 1032, a lone page 77 at 4232, both on 4 KiB
    // clusters from the data region's start; page 90 off them.
    volume.putFragment({.startSector = 1032, .firstPage = 10, .lastPage = 20});
    volume.putPage(4232, {.pageNumber = 77, .databasePath = {}});
    volume.putPage(6236, {.pageNumber = 90, .databasePath = {}});
  }

  ReportFileNames paths() const {
    return test::localPaths(byClusterReportNames(MakeSourceName(w.Text3.text()), w.Text33.text()));
  }
  test::DecodedClusterReport decode() const {
    return test::decodeClusterReport(paths(), w.CaptionTag, defaultReportKeyConstants(ReportExporter::ByCluster));
  }
  // Entries 2 to 4 of the run table.
  std::vector<std::array<double, 3>> runEntries() const {
    std::vector<std::array<double, 3>> out;
    for (std::size_t m = 2; m <= 4; ++m)
      out.push_back({w.runs->ScanRunPage[m], w.runs->ScanRunSector[m], w.runs->ScanRunEndSector[m]});
    return out;
  }

  QTemporaryDir folder;
  test::DiskImage image;
};

TEST_F(ClusterRoadTest, Command6TakesTheFat32RangeAndTheTimerRunsSweepAndReport) {
  chooseImage(image.path());
  w.runs->ScanRunPage[5] = 3;
  w.runs->ScanRunPage[RUN_INIT_LAST + 1] = 3;
  w.frags->FragSerial[0] = 4;
  w.frags->FragFirstPage[RUN_INIT_LAST + 1] = 4;
  w.Command6.click();

  EXPECT_EQ(w.Text11.text(), "232");
  EXPECT_EQ(w.Text9.text(), "100000");
  expectRunState(w, kArmed);
  EXPECT_FALSE(w.tu1.visible());
  EXPECT_FALSE(w.Image2.visible());
  EXPECT_TRUE(w.Text7.visible());
  EXPECT_EQ(w.Label3.text(), "扫描进度：");
  EXPECT_EQ(w.Label4.text(), "碎片分析：");
  // The tables reset, rows 0 to RUN_INIT_LAST only.
  EXPECT_EQ(w.runs->ScanRunPage[5], -1);
  EXPECT_EQ(w.runs->ScanRunEndSector[0], -1);
  EXPECT_EQ(w.runs->ScanRunPage[RUN_INIT_LAST + 1], 3);
  for (const TableColumn* column : {&w.frags->FragFirstPage, &w.frags->FragLastPage, &w.frags->FragStartSector,
                                    &w.frags->FragEndSector})
    EXPECT_EQ((*column)[RUN_INIT_LAST], -10);
  EXPECT_EQ(w.frags->FragSerial[0], 4);
  EXPECT_EQ(w.frags->FragFirstPage[RUN_INIT_LAST + 1], 4);

  QString notice;
  std::set<QString> progress;
  w.Text16.setText({});
  onYield([] { return true; },
          [&] {
            if (w.Text16.text() == " 0") return true;  // the sweep has ended
            if (notice.isEmpty()) {
              SCOPED_TRACE("running");
              expectRunState(w, kRunning);
              notice = w.Text7.text();
            }
            progress.insert(w.Label3.text());
            return false;
          });
  w.tu.tick();
  EXPECT_EQ(notice, waitingNoticeText(windowTexts().waitingRequest));
  // Chunks 0 to 3 of 100,000 sectors: the label before chunks 1, 2 and 3.
  EXPECT_EQ(progress, (std::set<QString>{"扫描进度：", " 32 %", " 65 %", " 99 %"}));
  expectRunState(w, kIdle);
  EXPECT_FALSE(w.roadRunning);
  EXPECT_TRUE(w.Command100.enabled());
  EXPECT_EQ(w.ProgressBar1.value(), 1);
  EXPECT_EQ(w.Label3.text(), "扫描分析完成100%");
  EXPECT_EQ(w.Label4.text(), "碎片分析完成100%");
  EXPECT_EQ(w.Text16.text(), " 0");
  EXPECT_EQ(w.Text35, "0");
  EXPECT_EQ(w.HiddenText.size(), 39);

  // The sweep filled the run table; the report saw row 0 only.
  EXPECT_EQ(runEntries(), (std::vector<std::array<double, 3>>{{10, 1032, 1048}, {20, 1192, 1208}, {77, 4232, 4248}}));
  EXPECT_EQ(w.runs->ScanRunEndSector[0], -2);
  EXPECT_EQ(reportFiles().size(), 2);
  const test::DecodedClusterReport d = decode();
  EXPECT_TRUE(d.rows.empty());
  EXPECT_EQ(d.listBytes, QByteArray("\r\n"));
  EXPECT_EQ(w.Text7.text(), d.saltLines.mid(0, 6).join("\r\n"));
  EXPECT_EQ(d.saltLines.mid(6), QStringList({"232", "100000"}));

  // The timer fired once: a second tick does nothing.
  w.Yield.setTestHook(nullptr);
  const std::uint64_t yields = w.Yield.calls();
  w.tu.tick();
  EXPECT_EQ(w.Yield.calls(), yields);
}

TEST_F(ClusterRoadTest, OtherBootSectorsLeaveTheSectorBoxes) {
  const struct {
    const char* name;
    std::function<void(test::DiskImage&)> sector0;
  } cases[] = {
      {"NTFS",
       [](test::DiskImage& i) {
         std::vector<std::uint8_t> ntfs(512);
         const char head[] = "\xEB\x52\x90NTFS    ";
         std::copy(head, head + 11, ntfs.begin());
         i.writeAt(0, ntfs);
       }},
      {"no file system", [](test::DiskImage& i) { i.writeAt(0, std::vector<std::uint8_t>(512)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.sector0(image);
    chooseImage(image.path());
    w.Text9.setText("5000");
    w.Text11.setText("8");
    w.Command6.click();
    EXPECT_EQ(w.Text9.text(), "5000");
    EXPECT_EQ(w.Text11.text(), "8");
    w.tu.tick();
    EXPECT_EQ(w.Label3.text(), "扫描分析完成100%");
  }
}

TEST_F(ClusterRoadTest, Command8ArmsTheRoadAndLeavesTheRestAsItWas) {
  chooseImage(image.path());
  w.Text11.setText("0");
  w.Label3.setText("L3");
  w.Command8.click();
  EXPECT_EQ(w.Text9.text(), "100000");  // as the source choice left it
  EXPECT_EQ(w.Text11.text(), "0");
  EXPECT_EQ(w.Label3.text(), "L3");
  expectRunState(w, {false, true, true, false, true});
  EXPECT_EQ(w.frags->FragStartSector[0], -10);
  w.tu.tick();
  expectRunState(w, kIdle);
  EXPECT_EQ(reportFiles().size(), 2);
}

TEST_F(ClusterRoadTest, Command6WithoutSourceLeavesTheWindowStuckUntilALaterRoadEnds) {
  w.Command6.click();
  EXPECT_FALSE(w.Command800.enabled());
  EXPECT_TRUE(w.Command6.enabled());
  EXPECT_FALSE(w.Command7.enabled());
  EXPECT_FALSE(w.Text9.enabled());
  EXPECT_FALSE(w.tu.enabled());
  EXPECT_TRUE(w.Image2.visible());
  w.tu.tick();  // not armed: nothing
  EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::NotRun);

  chooseImage(image.path());
  w.Command6.click();
  w.tu.tick();
  expectRunState(w, kIdle);
}

// One road at a time: while either runs, the buttons of both arm nothing and
// a timer that fires starts nothing inside it.
TEST_F(ClusterRoadTest, NoRoadStartsInsideARunningOne) {
  chooseImage(image.path());
  const struct {
    const char* name;
    std::function<void()> start;
  } roads[] = {
      {"by-cluster", [this] { w.Command6.click(), w.tu.tick(); }},
      {"by-sector", [this] { w.Command800.click(), w.raw.tick(); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    test::TempDriveC drive;
    int tries = 0;
    onYield([this] { return w.roadRunning; },
            [&] {
              const std::uint64_t before = w.Yield.calls();
              w.Command6.click();
              w.Command8.click();
              w.Command800.click();
              w.tu.tick();
              w.raw.tick();
              w.tu1.click();
              w.Command100.click();
              EXPECT_EQ(w.Yield.calls(), before);
              EXPECT_FALSE(w.tu.enabled());
              EXPECT_FALSE(w.raw.enabled());
              ++tries;
              return true;
            });
    road.start();
    EXPECT_EQ(tries, 1);
    expectRunState(w, kIdle);
  }
}

// Command8 leaves the exit button usable during the road.
TEST_F(ClusterRoadTest, ClosingDuringTheSweepEndsTheRoadWithoutReport) {
  chooseImage(image.path());
  bool unloaded = false;
  w.unloadHook = [&] { unloaded = true; };
  w.Command8.click();
  ASSERT_TRUE(w.Command7.enabled());
  onYield([this] { return w.ProgressBar1.value() > 0.3; },
          [this] {
            w.Command7.click();
            return true;
          });
  w.tu.tick();
  EXPECT_TRUE(unloaded);
  EXPECT_FALSE(w.roadRunning);
  EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::Stopped);
  EXPECT_TRUE(reportFiles().isEmpty());
}

// A close during chunk c leaves the read of chunk c + 1 in flight on the
// sweep's reader thread: it is waited for before the source is closed, and the
// next sweep finds the same runs.
TEST_F(ClusterRoadTest, ASweepClosedAtAnyChunkLeavesNoReadBehind) {
  chooseImage(image.path());
  w.Text11.setText("0");
  w.ScanFragments(w.Text3.text());
  const std::vector<std::array<double, 3>> whole = runEntries();
  ASSERT_EQ(whole[0][0], 10);

  // The bar moves before each of the chunks 0 to 3.
  for (int closeIn = 0; closeIn <= 3; ++closeIn) {
    EXPECT_EQ(test::sweepClosedInChunk(w, closeIn, [this] { w.ScanFragments(w.Text3.text()); }), closeIn);
    EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::Stopped) << closeIn;
    EXPECT_TRUE(w.clusterRoad->scanDisk.openDescriptors().empty()) << closeIn;

    w.closing = false;
    w.ScanFragments(w.Text3.text());
    EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::Complete) << closeIn;
    EXPECT_EQ(runEntries(), whole) << closeIn;
  }
}

TEST_F(ClusterRoadTest, SourceThatWasNotSweptGetsNoReport) {
  const struct {
    const char* name;
    std::function<void()> prepare;  // after the image was chosen
    QString said;
  } cases[] = {
      {"source cannot be opened", [this] { w.Text3.setText(folder.filePath("missing.img")); }, "无法打开扫描源"},
      {"negative start", [this] { w.Text11.setText("-8"); }, "开始扇区不能是负数"},
      {"start with a fraction", [this] { w.Text11.setText("100.5"); }, "开始扇区必须是整数，扫描未开始"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chooseImage(image.path());
    c.prepare();
    w.Command8.click();
    w.tu.tick();
    EXPECT_TRUE(w.Text7.text().contains(c.said));
    EXPECT_TRUE(reportFiles().isEmpty());
    expectRunState(w, kIdle);
  }
}

// An image whose name takes 232 of the 255 bytes a name may have: the report
// names are cut to fit with their hidden names, and the report is written.
TEST_F(ClusterRoadTest, ALongImageNameIsCutSoThatTheReportIsWritten) {
  const QString name = QString(QStringLiteral("客户数据库服务器磁盘镜像")).repeated(6) + QStringLiteral("第一分区.img");
  test::DiskImage longNamed(folder.filePath(name), std::uint64_t{kVolumeSectors} * 512);
  fillVolume(longNamed);
  chooseImage(longNamed.path());
  w.Command6.click();
  w.tu.tick();
  expectRunState(w, kIdle);
  const QStringList files = reportFiles();
  EXPECT_EQ(files.size(), 2);
  for (const QString& file : files) EXPECT_LE(QFile::encodeName(file).size(), 255 - 23) << file.toStdString();
  EXPECT_EQ(decode().saltLines.mid(6), QStringList({"232", "100000"}));
}

// A limit that lets no file id through would end the road with a report of
// nothing, as if the volume held no page.
TEST_F(ClusterRoadTest, AFileIdLimitThatLetsNoFileThroughIsRefusedBeforeTheSourceIsOpened) {
  chooseImage(image.path());
  for (const auto& c : test::kUnusableFileIdLimits) {
    if (!c.byCluster) continue;
    SCOPED_TRACE(c.text);
    w.Text34.setText(QString::fromUtf8(c.text));
    w.runs->ScanRunPage[2] = 55;
    w.ScanFragments(w.Text3.text());
    EXPECT_EQ(w.Text7.text(), QString::fromUtf8(c.byCluster));
    EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::Refused);
    EXPECT_EQ(w.clusterRoad->scanDisk.hDisk, 0);  // never opened
    EXPECT_EQ(w.runs->ScanRunPage[2], 55);

    w.Command8.click();
    w.tu.tick();
    EXPECT_EQ(w.Text7.text(), QString::fromUtf8(c.byCluster));
    EXPECT_TRUE(reportFiles().isEmpty());
    expectRunState(w, kIdle);
  }
  // File id 1 passes with a limit of 1 (and the older twin reads no limit).
  w.Text34.setText(QStringLiteral("1"));
  w.ScanFragments(w.Text3.text());
  EXPECT_EQ(w.runs->ScanRunPage[2], 10);
}

// A start at or beyond the end of the source: said after the summary, with
// where the source really ends.
TEST_F(ClusterRoadTest, AStartBeyondTheSourceNamesWhereTheSourceEnds) {
  const struct {
    const char* end;  // Text9 and Text10
    const char* start;
  } cases[] = {
      {"100000", "100000"},  // the sweep's length as the dialog gives it
      {"100000", "150000"},
      {"200000", "150000"},  // the sweep's length beyond the source
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.end << " " << c.start);
    chooseImage(image.path());
    w.Text9.setText(QString::fromLatin1(c.end));
    w.Text10.setText(QString::fromLatin1(c.end));
    w.Text11.setText(QString::fromLatin1(c.start));
    w.Command8.click();
    w.tu.tick();
    EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::SourceEnded);
    EXPECT_TRUE(w.Text7.text().endsWith("\r\n扫描已结束：" + image.path() + "：源在第 100000 扇区处结束，开始扇区 " +
                                        QString::fromLatin1(c.start) + " 已在源的末尾之后，没有扫描任何扇区。"))
        << w.Text7.text().toStdString();
    EXPECT_EQ(reportFiles().size(), 2);
  }
}

// A source that ends before the sweep's length is said after the summary.
TEST_F(ClusterRoadTest, SourceEndingBeforeItsLengthIsSaidAfterTheReport) {
  chooseImage(image.path());
  w.Text10.setText("200000");
  w.Text9.setText("150000");
  w.Command8.click();
  w.tu.tick();
  EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::SourceEnded);
  EXPECT_TRUE(w.Text7.text().endsWith(sourceEndsText(w.Text3.text(), kVolumeSectors, 150000)));
  EXPECT_EQ(reportFiles().size(), 2);
}

// Below one chunk the sweep reads one and shows no progress; below zero none.
TEST_F(ClusterRoadTest, SweepOfOneChunkOrNone) {
  chooseImage(image.path());
  for (const char* end : {"100", "-1"}) {
    SCOPED_TRACE(end);
    w.Text9.setText(end);
    w.Text11.setText("0");
    w.Label3.setText("L3");
    w.ProgressBar1.setValue(0.5);
    w.runs->ScanRunPage[2] = 55;
    w.Text7.setText({});
    w.ScanFragments(w.Text3.text());
    EXPECT_EQ(w.Label3.text(), "L3");
    EXPECT_EQ(w.ProgressBar1.value(), 0.5);
    EXPECT_EQ(w.Text16.text(), " 0");
    EXPECT_EQ(w.Text7.text(), "碎片分析了百分之");
    // Probes from sector 0: the pages at 1032 and 4232 lie on them, within the first chunk.
    EXPECT_EQ(w.runs->ScanRunPage[2], end[0] == '-' ? -1 : 10);
  }
}

TEST_F(ClusterRoadTest, OlderSweepTakesFileOneAndSaysPerMille) {
  image.putPage(1032, {.pageNumber = 10, .fileId = 2, .databasePath = {}});
  chooseImage(image.path());
  w.Text11.setText("0");
  w.ScanPrimaryFragments(w.Text3.text());
  EXPECT_EQ(w.Text7.text(), "碎片分析了千分之");
  EXPECT_EQ(w.runs->ScanRunPage[2], 11);  // page 10 belongs to file 2 now
}

}  // namespace
}  // namespace fendral
