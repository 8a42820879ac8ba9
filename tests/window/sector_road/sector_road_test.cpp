// The by-sector road driven as the window's model: buttons clicked and the
// timer fired by hand, over a synthetic image of fragmented database files.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "report/report_names.h"
#include "scan/scan_status_texts.h"
#include "sources/number_texts.h"
#include "support/disk_image.h"
#include "support/fixture_tree.h"
#include "support/road_image.h"
#include "support/road_reports.h"
#include "support/temp_drive_c.h"
#include "support/temp_fifo.h"
#include "window/cluster_road/cluster_road.h"
#include "window/dfgh.h"
#include "window/road_texts.h"
#include "window/road_window.h"
#include "window/sector_road/sector_road.h"
#include "window/window_texts.h"

namespace fendral {
namespace {

using test::reportDifferences;

using test::expectRunState;
using test::kIdle;
using test::kRunning;
using test::RunState;

constexpr RunState kArmed{false, false, false, true, false};

class SectorRoadTest : public test::FragmentedImageRoad {
 protected:
  void chooseImage(const QString& path = image->path()) { RoadWindow::chooseImage(path); }
  // The scan button, then the timer's tick.
  void runRoad() {
    w.Command800.click();
    w.raw.tick();
  }
};

TEST_F(SectorRoadTest, ScanButtonArmsTheTimerAndTheRoadEndsIdle) {
  chooseImage();
  w.Command800.click();
  // Armed: nothing is scanned before the timer fires.
  expectRunState(w, kArmed);
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::NotRun);
  EXPECT_TRUE(reportFiles().isEmpty());
  EXPECT_TRUE(w.Command100.visible());
  EXPECT_FALSE(w.Image2.visible());
  EXPECT_TRUE(w.Text7.visible());
  EXPECT_EQ(w.Label3.text(), "扫描进度：");
  EXPECT_EQ(w.Label4.text(), "碎片分析：");
  EXPECT_EQ(w.ProgressBar1.value(), 0);

  bool sawRunning = false;
  QString notice;
  onYield([this] { return w.frags->FragCount >= 0; },
          [&] {
            SCOPED_TRACE("running");
            expectRunState(w, kRunning);
            notice = w.Text7.text();
            sawRunning = true;
            return true;
          });
  w.raw.tick();
  EXPECT_TRUE(sawRunning);
  EXPECT_EQ(notice, waitingNoticeText(windowTexts().waitingRequest));
  EXPECT_EQ(notice.mid(12, 109), QString(109, ' '));
  expectRunState(w, kIdle);
  EXPECT_FALSE(w.roadRunning);
  EXPECT_TRUE(w.Command100.visible());
  EXPECT_FALSE(w.Image2.visible());
  EXPECT_FALSE(w.tu1.visible());
  EXPECT_EQ(w.HiddenText.size(), 39);
  EXPECT_EQ(w.HiddenTextTail, w.HiddenText.mid(24, 15));
  EXPECT_EQ(w.Label3.text(), "扫描完成 100%");
  // The timer fired once: a second tick does nothing.
  w.Yield.setTestHook(nullptr);
  const std::uint64_t yields = w.Yield.calls();
  w.raw.tick();
  EXPECT_EQ(w.Yield.calls(), yields);
}

TEST_F(SectorRoadTest, ScanButtonWithoutSourceLeavesTheWindowStuckUntilALaterRoadEnds) {
  w.Command800.click();
  expectRunState(w, {true, false, false, false, false});
  EXPECT_TRUE(w.Image2.visible());
  EXPECT_FALSE(w.Text7.visible());
  EXPECT_FALSE(w.Command100.visible());
  w.raw.tick();  // not armed: nothing
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::NotRun);
  EXPECT_FALSE(w.Command7.enabled());

  chooseImage();
  runRoad();
  expectRunState(w, kIdle);
}

TEST_F(SectorRoadTest, ScanWithoutHandOverGetsItsFinalReportFromTheTimer) {
  chooseImage();
  runRoad();
  EXPECT_EQ(w.Text57.text(), "0");
  EXPECT_EQ(reportFiles().size(), 3);
  EXPECT_EQ(reportDifferences(w, 0, image->fragments()), "");
  EXPECT_EQ(w.Text7.text(), test::decodeRoadReport(w, u"0").saltLines.mid(0, 6).join("\r\n"));
}

TEST_F(SectorRoadTest, RowsLeftAfterTheLastHandOverGoOutAsOneMoreBatch) {
  const auto& placed = image->fragments();
  ASSERT_EQ(placed.size(), 8u);
  const struct {
    int limit;    // a batch is limit + 2 rows
    int batches;  // the last one with the rows left over, when there are
  } cases[] = {
      {1, 3},  // 3 + 3 handed over, 2 left
      {2, 2},  // 4 + 4 handed over, none left: no batch more
      {5, 2},  // 7 handed over, 1 left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit);
    test::TempDriveC drive;
    w.sectorRoad->fragBatchLimit = c.limit;
    chooseImage();
    runRoad();
    EXPECT_EQ(test::reportFilesIn(drive.path()).size(), 3u * c.batches);
    EXPECT_FALSE(QFile::exists(test::roadReportPaths(w, u"0").FragSaltFile));
    EXPECT_EQ(w.Text57.text(), spacedDecimalText(c.batches));
    // Batch after batch, every fragment exactly once: no file of an earlier batch was replaced.
    EXPECT_EQ(reportDifferences(w, c.batches, placed), "");
    // The last batch's salt file names its range like a hand-over does.
    const std::size_t firstRow = static_cast<std::size_t>(c.limit + 2) * (c.batches - 1);
    const QStringList salt = test::decodeRoadReport(w, spacedDecimalText(c.batches)).saltLines;
    ASSERT_EQ(salt.size(), 10);
    EXPECT_EQ(salt[8], spacedDecimalText(static_cast<double>(placed[firstRow].startSector)));
    EXPECT_EQ(salt[9], spacedDecimalText(static_cast<double>(placed.back().startSector + 15)));
    expectRunState(w, kIdle);
  }
}

TEST_F(SectorRoadTest, BatchBoxThatIsNoNumberDoesNotDecideTheReport) {
  const auto& placed = image->fragments();
  const struct {
    const char* name;
    int limit;
    QString typedWhen;  // the box's text at which the user types over it
    QString typed;
    int batches;
  } cases[] = {
      {"no hand-over, letters typed", FRAG_BATCH_LIMIT, "0", "abc", 0},
      {"two hand-overs, 0 typed", 1, " 2", "0", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDriveC drive;
    w.sectorRoad->fragBatchLimit = c.limit;
    chooseImage();
    onYield([&] { return w.frags->FragCount >= 0 && w.Text57.text() == c.typedWhen; },
            [&] {
              w.Text57.setText(c.typed);
              return true;
            });
    runRoad();
    w.Yield.setTestHook(nullptr);
    EXPECT_EQ(test::reportFilesIn(drive.path()).size(), 3u * std::max(c.batches, 1));
    EXPECT_EQ(reportDifferences(w, c.batches, placed), "");
  }
}

TEST_F(SectorRoadTest, PhysicalDrive2NamesTheReportsMadeAfterItsScan) {
  fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"));
  fx.setVolumeBytes(QStringLiteral("/"), 1 << 20);
  for (const char* name : {"sda", "sdb", "sdc"})
    fx.addDisk(QString::fromLatin1(name), test::kFragmentedFilesSectors, QStringLiteral("ATA"),
               QStringLiteral("Disk"), QStringLiteral("1"));
  test::DiskImage disk(fx.path(QStringLiteral("/dev/sdc")), test::kFragmentedFilesSectors * 512);
  test::placeFragmentedFiles(disk);
  dfgh v{Variant::Sector2026Wide, fx.tree()};
  v.Form_Load();
  const int drive2 = static_cast<int>(v.Combo1.items().size()) - 1;
  ASSERT_TRUE(v.Combo1.items()[drive2].startsWith("\\\\.\\PhysicalDrive2\x01"));
  v.Command3.click();
  v.Combo1.select(drive2);

  // First scan after start-up, with a hand-over: the batch's report carries the
  // tag as it stood (empty), the rows left over carry the drive.
  v.sectorRoad->fragBatchLimit = 5;
  v.Command800.click();
  v.raw.tick();
  EXPECT_EQ(v.Text33.text(), "PhysicalDrive2");
  EXPECT_EQ(test::decodeRoadReport(v, u" 2").rows.size(), 1u);
  v.Text33.setText(QString());
  EXPECT_EQ(test::decodeRoadReport(v, u" 1").rows.size(), 7u);
  v.Text33.setText(QStringLiteral("PhysicalDrive2"));

  // The next scan hands over nothing: its final report carries the drive.
  v.sectorRoad->fragBatchLimit = FRAG_BATCH_LIMIT;
  v.Command800.click();
  v.raw.tick();
  EXPECT_EQ(v.Text57.text(), "0");
  const ReportFileNames paths = test::roadReportPaths(v, u"0");
  EXPECT_TRUE(paths.FragSaltFile.contains("PhysicalDrive2"));
  EXPECT_TRUE(paths.FragListFile.contains("PhysicalDrive2"));
  EXPECT_EQ(reportDifferences(v, 0, disk.fragments()), "");

  // A volume chosen afterwards: the tag still names the physical drive.
  v.Command3.click();
  v.Combo1.select(0);
  EXPECT_EQ(v.Text3.text(), "C:");
  v.Command800.click();
  v.raw.tick();
  EXPECT_EQ(v.Text33.text(), "PhysicalDrive2");
}

TEST_F(SectorRoadTest, CaptionTagIsReadBackFromTheCaptionAfterTheScan) {
  w.CaptionTag = QStringLiteral("99999999999");
  chooseImage();
  runRoad();
  EXPECT_EQ(w.CaptionTag, w.caption.text().mid(19, 11));
  EXPECT_EQ(w.CaptionTag, windowTexts().captionTag);
}

TEST_F(SectorRoadTest, NoSecondScanStartsInsideARunningOne) {
  chooseImage();
  std::uint64_t before = 0, after = 0;
  onYield([this] { return w.ProgressBar1.value() > 0.3; },
          [&] {
            before = w.Yield.calls();
            w.Command100.click();  // as a key press on the clipped button delivers it
            w.raw_Timer();
            w.Command800_Click();
            after = w.Yield.calls();
            return true;
          });
  runRoad();
  ASSERT_GT(before, 0u);
  EXPECT_EQ(after, before);  // none of them swept a single sector
  EXPECT_FALSE(w.raw.enabled());
  EXPECT_EQ(reportDifferences(w, 0, image->fragments()), "");
  expectRunState(w, kIdle);
}

TEST_F(SectorRoadTest, ArmedRoadWaitsForAScanStartedFromCommand100) {
  chooseImage();
  runRoad();
  // The timer armed again and, before it fires, Command100 pressed from the keyboard.
  w.Command800.click();
  bool ticked = false;
  onYield([] { return true; },
          [&] {
            w.raw.tick();  // comes while Command100's sweep runs
            ticked = true;
            return true;
          });
  w.Command100.click();
  ASSERT_TRUE(ticked);
  EXPECT_TRUE(w.raw.enabled());  // still armed: the road follows once the sweep is over
  w.Yield.setTestHook(nullptr);
  w.raw.tick();
  expectRunState(w, kIdle);
}

TEST_F(SectorRoadTest, ClosingDuringTheScanEndsItAndKeepsWrittenFiles) {
  const struct {
    const char* name;
    int limit;
    std::function<bool(const dfgh&)> closeWhen;
    int filesLeft;
  } cases[] = {
      {"in the sweep", FRAG_BATCH_LIMIT, [](const dfgh& v) { return v.ProgressBar1.value() > 0.3; }, 0},
      {"after the first batch's report", 1,
       [](const dfgh& v) { return v.Text57.text() == " 1" && v.Label4.text() == "碎片分析 100%"; }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDriveC drive;
    dfgh v{Variant::Sector2026Wide, fx.tree()};
    v.Form_Load();
    v.sectorRoad->fragBatchLimit = c.limit;
    v.CommonDialog1.showOpenHook = [](FileDialog& dialog) { dialog.fileName = image->path(); };
    v.Command2.click();
    bool closed = false;
    v.Yield.setTestHook([&](std::uint64_t) {
      if (!closed && c.closeWhen(v)) {
        closed = true;
        v.Command7_Click();
      }
    });
    v.Command800.click();
    v.raw.tick();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(v.roadRunning);
    EXPECT_EQ(v.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::Stopped);
    const QStringList files = test::reportFilesIn(drive.path());
    EXPECT_EQ(files.size(), c.filesLeft);
    if (c.filesLeft > 0) {
      EXPECT_EQ(reportDifferences(v, 1, {image->fragments().begin(), image->fragments().begin() + 3}), "");
    }
  }
}

TEST_F(SectorRoadTest, SourceThatWasNotSweptGetsNoReportAndTheRoadEndsIdle) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    std::function<void(dfgh&)> prepare;  // after the image was chosen
    bool report;
  } cases[] = {
      {"source cannot be opened",
       [&](dfgh& v) { v.Text3.setText(dir.filePath("missing.img")); }, false},
      {"inputs refused", [](dfgh& v) { v.Text59.setText("50"); }, false},
      {"source ends before the end sector",
       [](dfgh& v) {  // beyond the image's end
         v.Text9.setText("200000");
         v.Text10.setText("200000");
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDriveC drive;
    dfgh v{Variant::Sector2026Wide, fx.tree()};
    v.Form_Load();
    v.CommonDialog1.showOpenHook = [](FileDialog& dialog) { dialog.fileName = image->path(); };
    v.Command2.click();
    c.prepare(v);
    v.Command800.click();
    v.raw.tick();
    expectRunState(v, kIdle);
    const QString reason = v.sectorRoad->lastScanOutcome.text;
    ASSERT_FALSE(reason.isEmpty());
    if (!c.report) {
      EXPECT_TRUE(test::reportFilesIn(drive.path()).isEmpty());
      EXPECT_EQ(v.Text7.text(), reason);
      continue;
    }
    EXPECT_EQ(v.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::SourceEnded);
    EXPECT_EQ(reportDifferences(v, 0, image->fragments()), "");
    const QString summary = test::decodeRoadReport(v, u"0").saltLines.mid(0, 6).join("\r\n");
    EXPECT_EQ(v.Text7.text(), summary + "\r\n" + reason);
  }
}

// An image whose name takes 232 of the 255 bytes a name may have: the report
// names, batch after batch, are cut to fit with their hidden names, and every
// batch is written whole.
TEST_F(SectorRoadTest, ALongImageNameIsCutSoThatEveryBatchIsWritten) {
  QTemporaryDir dir;
  const QString name = QString(QStringLiteral("客户数据库服务器磁盘镜像")).repeated(6) + QStringLiteral("第一分区.img");
  ASSERT_EQ(QFile::encodeName(name).size(), 232);
  test::DiskImage longNamed(dir.filePath(name), test::kFragmentedFilesSectors * 512);
  test::placeFragmentedFiles(longNamed);
  w.sectorRoad->fragBatchLimit = 1;
  chooseImage(longNamed.path());
  runRoad();
  expectRunState(w, kIdle);
  const QStringList files = reportFiles();
  EXPECT_EQ(files.size(), 9);
  for (const QString& file : files) EXPECT_LE(QFile::encodeName(file).size(), 255 - 23) << file.toStdString();
  EXPECT_EQ(reportDifferences(w, 3, longNamed.fragments()), "");
}

// What the image dialog cannot size (it sets both sector boxes to 0): both
// roads say that the source cannot be opened, and why.
TEST_F(SectorRoadTest, ASourceThatIsNoImageFileIsSaidToBeUnopenableByBothRoads) {
  QTemporaryDir dir;
  test::TempFifo fifo;
  ASSERT_TRUE(fifo.made());
  const struct {
    const char* name;
    QString path;
    const char* reason;
  } cases[] = {
      {"FIFO", fifo.path(), "No such device"},
      {"device node", QStringLiteral("/dev/null"), "No such device"},
      {"folder", dir.path(), "Is a directory"},
      {"missing path", dir.filePath(QStringLiteral("missing.img")), "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString said = sourceNotOpenedText(c.path + QStringLiteral(": ") + QString::fromUtf8(c.reason));
    chooseImage(c.path);
    EXPECT_EQ(w.Text9.text(), "0");
    runRoad();
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::NotOpened);
    EXPECT_EQ(w.Text7.text(), said);
    expectRunState(w, kIdle);

    chooseImage(c.path);
    w.Command8.click();
    w.tu.tick();
    EXPECT_EQ(w.Text7.text(), said);
    expectRunState(w, kIdle);
    EXPECT_TRUE(reportFiles().isEmpty());
  }
}

// An image without a whole sector: both roads say so before they sweep, and
// neither ends as complete with a report of nothing.
TEST_F(SectorRoadTest, AnImageWithoutSectorsIsSaidToBeEmptyByBothRoads) {
  QTemporaryDir dir;
  const struct {
    int bytes;
    const char* said;
  } cases[] = {
      {0, "扫描源是空的（0 字节），没有可扫描的扇区，扫描未开始"},
      {100, "扫描源只有 100 字节，不足一个扇区，没有可扫描的扇区，扫描未开始"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    QFile image(dir.filePath(QStringLiteral("small.img")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(image.write(QByteArray(c.bytes, '\1')), c.bytes);
    image.close();

    chooseImage(image.fileName());
    runRoad();
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::Refused);
    EXPECT_EQ(w.Text7.text(), QString::fromUtf8(c.said));
    expectRunState(w, kIdle);

    chooseImage(image.fileName());
    w.Command8.click();
    w.tu.tick();
    EXPECT_EQ(w.clusterRoad->lastScanOutcome.kind, ScanOutcome::Kind::Refused);
    EXPECT_EQ(w.Text7.text(), QString::fromUtf8(c.said));
    EXPECT_FALSE(w.Label3.text().contains(QStringLiteral("完成"))) << w.Label3.text().toStdString();
    expectRunState(w, kIdle);
    EXPECT_TRUE(reportFiles().isEmpty());
  }
}

TEST_F(SectorRoadTest, NoSourceAtTheTickMakesNoReport) {
  chooseImage();
  w.Command800.click();
  // Emptied before the timer fires; the list's text is empty after an image was chosen.
  w.Text3.setText(QString());
  w.raw.tick();
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::NotRun);
  EXPECT_TRUE(reportFiles().isEmpty());
  EXPECT_EQ(w.Text7.text(), noSourceText());
  expectRunState(w, kIdle);
}

}  // namespace
}  // namespace fendral
