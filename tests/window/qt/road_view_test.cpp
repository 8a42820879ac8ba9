// The by-sector road end to end through the Qt view: the image chosen in the
// real open dialog, the real scan button clicked, the timer left to fire, and
// the report files read back.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "report/report_batch.h"
#include "report/report_names.h"
#include "sources/number_texts.h"
#include "support/disk_image.h"
#include "support/failing_file_ops.h"
#include "support/file_dialog_user.h"
#include "support/fixture_tree.h"
#include "support/road_image.h"
#include "support/road_reports.h"
#include "support/temp_drive_c.h"
#include "support/test_data.h"
#include "window/cluster_road/cluster_road.h"
#include "window/dfgh.h"
#include "window/qt/main_window.h"
#include "window/sector_road/sector_road.h"

namespace fendral {
namespace {

// Generous: the road's speed is measured by the benchmarks, not here.
constexpr qint64 kRoadDeadlineMs = 300'000;

class RoadViewTest : public ::testing::Test {
 protected:
  RoadViewTest() {
    state.Form_Load();
    window.show();
    QApplication::processEvents();
  }

  template <typename W = QPushButton>
  W* widget(const Control& c) {
    return qobject_cast<W*>(window.widgetOf(c));
  }

  // The user picks the file in the open dialog that the image button brings up.
  bool chooseInDialog(const QString& path) {
    const auto pick = test::pickInFileDialog(path, [&] { widget(state.Command2)->click(); });
    return pick.picked && state.Text3.text() == path;
  }

  // The open dialog gives `path` as it would for a name it cannot show.
  void chooseByHook(const QString& path) {
    state.CommonDialog1.showOpenHook = [&path](FileDialog& d) { d.fileName = path; };
    widget(state.Command2)->click();
    state.CommonDialog1.showOpenHook = nullptr;
  }

  // Replaces a box's text as a user's editing does.
  void type(const Control& box, const QString& text) {
    QLineEdit* edit = widget<QLineEdit>(box);
    edit->selectAll();
    edit->del();
    edit->insert(text);
  }

  // Clicks the scan button and lets the message loop run until the road has ended.
  bool scanAndWait() { return runAndWait(state.Command800, state.raw); }
  // Clicks a road's button and lets the message loop run until its timer has fired and the road has ended.
  bool runAndWait(const Control& button, const Timer& timer) {
    widget(button)->click();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kRoadDeadlineMs) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      if (!timer.enabled() && !state.roadRunning) return true;
    }
    return false;
  }

  void expectIdleWidgets() {
    EXPECT_TRUE(widget(state.Command800)->isEnabled());
    EXPECT_TRUE(widget(state.Command6)->isEnabled());
    EXPECT_TRUE(widget(state.Command7)->isEnabled());
    EXPECT_TRUE(widget<QLineEdit>(state.Text9)->isEnabled());
    EXPECT_TRUE(widget<QLineEdit>(state.Text11)->isEnabled());
  }

  test::TempDriveC driveC;
  test::FixtureTree fx;
  dfgh state{Variant::Sector2026Wide, fx.tree()};
  MainWindow window{state};
  QTemporaryDir dir;
};

TEST_F(RoadViewTest, FragmentedFilesComeOutOfTheReportAsPlaced) {
  const struct {
    int limit;
    int batches;
  } cases[] = {
      {FRAG_BATCH_LIMIT, 0},  // one final report
      {1, 3},                 // batches of 3 rows, the last one with the 2 left over
  };
  test::DiskImage image(dir.filePath("disk.img"), test::kFragmentedFilesSectors * 512);
  test::placeFragmentedFiles(image);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit);
    test::TempDriveC drive;
    state.sectorRoad->fragBatchLimit = c.limit;
    ASSERT_TRUE(chooseInDialog(image.path()));
    ASSERT_TRUE(scanAndWait());
    EXPECT_EQ(test::reportFilesIn(drive.path()).size(), 3u * std::max(c.batches, 1));
    EXPECT_EQ(test::reportDifferences(state, c.batches, image.fragments()), "");
    expectIdleWidgets();
    EXPECT_TRUE(state.Command100.visible());
  }
}

// What a user may type or choose that once lost a scan or gave an empty
// report, through the real widgets: refused before anything is swept, or, a
// long image name, a report written whole.
TEST_F(RoadViewTest, HostileBoxesAndNamesThroughTheRealWindow) {
  test::DiskImage image(dir.filePath("disk.img"), test::kFragmentedFilesSectors * 512);
  test::placeFragmentedFiles(image);
  const struct {
    const Control* box;
    const char* typed;
    const char* refusal;  // empty: the road reports
  } cases[] = {
      {&state.Text11, "100.5", "开始扇区必须是整数"},
      {&state.Text34, "", "文件号上限为空"},
      {&state.Text34, "-3", "文件号上限必须大于 1"},
      {&state.Text34, "abc", "文件号上限必须大于 1"},
      {&state.Text34, "1", "只取小于上限的文件号"},  // the primary data file's id
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    test::TempDriveC drive;
    ASSERT_TRUE(chooseInDialog(image.path()));
    const QString before = c.box->text();
    type(*c.box, QString::fromUtf8(c.typed));
    ASSERT_TRUE(scanAndWait());
    EXPECT_TRUE(state.Text7.text().contains(QString::fromUtf8(c.refusal))) << state.Text7.text().toStdString();
    EXPECT_TRUE(test::reportFilesIn(drive.path()).isEmpty());
    type(*c.box, before);
    expectIdleWidgets();
  }

  // A folder chosen as the source: said to be no source that opens.
  {
    test::TempDriveC drive;
    chooseByHook(dir.path());
    ASSERT_TRUE(scanAndWait());
    EXPECT_TRUE(state.Text7.text().contains(QStringLiteral("无法打开扫描源"))) << state.Text7.text().toStdString();
    EXPECT_TRUE(test::reportFilesIn(drive.path()).isEmpty());
  }

  // An image name of 240 bytes: the report is written, under names that fit.
  const QString longPath = dir.filePath(QString(76, QChar(0x78C1)) + QStringLiteral(".img"));
  ASSERT_TRUE(QFile::copy(image.path(), longPath));
  test::TempDriveC drive;
  chooseByHook(longPath);
  ASSERT_TRUE(scanAndWait());
  EXPECT_EQ(test::reportFilesIn(drive.path()).size(), 3u);
  EXPECT_EQ(test::reportDifferences(state, 0, image.fragments(), longPath), "");
}

// The folders users write reports to. A USB stick's FAT or exFAT reports a
// name limit of 1530 bytes but takes 255 UTF-16 units: an image name of 215
// characters gets its report under names of at most 255 bytes. A folder that
// cannot take the report (the stick not there) refuses the scan before it
// sweeps, and the window goes on.
TEST_F(RoadViewTest, TheReportFolderThroughTheRealWindow) {
  test::DiskImage image(dir.filePath(QString(215, QLatin1Char('x')) + QStringLiteral(".img")),
                        test::kFragmentedFilesSectors * 512);
  test::placeFragmentedFiles(image);
  test::FailingFileOps fatLimits;
  fatLimits.reportedNameMax = 1530;
  state.fileOps = &fatLimits;
  ASSERT_TRUE(chooseInDialog(image.path()));
  {
    test::TempDriveC drive;
    const QString stick = QDir(drive.path()).filePath(QStringLiteral("stick"));
    drive.pointAt(stick);
    ASSERT_TRUE(scanAndWait());
    EXPECT_TRUE(state.Text7.text().startsWith(QStringLiteral("报告文件夹不能写入：") + stick))
        << state.Text7.text().toStdString();
    EXPECT_TRUE(state.Text7.text().endsWith(QStringLiteral("，扫描未开始"))) << state.Text7.text().toStdString();
    expectIdleWidgets();
  }
  test::TempDriveC drive;
  ASSERT_TRUE(scanAndWait());
  state.fileOps = &systemFileOps();
  const QStringList files = test::reportFilesIn(drive.path());
  EXPECT_EQ(files.size(), 3u);
  for (const QString& file : files)
    EXPECT_LE(QFile::encodeName(file).size() + kBesideNameExtraBytes, 255) << file.toStdString();
  EXPECT_EQ(test::reportDifferences(state, 0, image.fragments()), "");
  expectIdleWidgets();
}

// Another, smaller image chosen through the dialog while the scan runs (the
// image button stays usable) changes neither the name nor the rows of this
// scan's reports, batches included: they are of the image that was swept.
TEST_F(RoadViewTest, AnImageChosenDuringTheScanDoesNotChangeItsReports) {
  test::DiskImage image(dir.filePath("large.img"), test::kFragmentedFilesSectors * 512);
  test::placeFragmentedFiles(image);
  test::DiskImage small(dir.filePath("small.img"), 2'000 * 512);
  for (const int limit : {FRAG_BATCH_LIMIT, 1}) {
    SCOPED_TRACE(limit);
    const int batches = limit == 1 ? 3 : 0;
    test::TempDriveC drive;
    state.sectorRoad->fragBatchLimit = limit;
    ASSERT_TRUE(chooseInDialog(image.path()));
    bool chosen = false;
    state.Yield.setTestHook([&](std::uint64_t) {
      if (chosen || !(state.ProgressBar1.value() > 0.3)) return;
      chosen = true;
      EXPECT_TRUE(chooseInDialog(small.path()));
    });
    ASSERT_TRUE(scanAndWait());
    state.Yield.setTestHook(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(state.Text3.text(), small.path());
    EXPECT_EQ(test::reportFilesIn(drive.path()).size(), 3u * std::max(batches, 1));
    EXPECT_EQ(test::reportDifferences(state, batches, image.fragments(), image.path()), "");
    const QStringList salt = test::decodeRoadReport(state, batches == 0 ? u"0" : u" 1", image.path()).saltLines;
    EXPECT_EQ(salt.mid(6, 2), QStringList({"00", QString::number(test::kFragmentedFilesSectors)}));
  }
}

TEST_F(RoadViewTest, KeyPressOnCommand100DuringAScanDoesNothing) {
  test::DiskImage image(dir.filePath("disk.img"), test::kFragmentedFilesSectors * 512);
  test::placeFragmentedFiles(image);
  ASSERT_TRUE(chooseInDialog(image.path()));
  ASSERT_TRUE(scanAndWait());
  auto* command100 = widget(state.Command100);
  ASSERT_NE(command100, nullptr);
  // Clipped below the frame, yet visible, enabled and in the tab chain.
  EXPECT_TRUE(command100->isVisibleTo(&window));
  EXPECT_TRUE(command100->focusPolicy() & Qt::TabFocus);
  bool inChain = false;
  for (QWidget* w = widget(state.Command800)->nextInFocusChain(); w != widget(state.Command800);
       w = w->nextInFocusChain())
    inChain = inChain || w == command100;
  EXPECT_TRUE(inChain);

  int clicks = 0;
  QObject::connect(command100, &QPushButton::clicked, [&] { ++clicks; });
  std::uint64_t before = 0, after = 0;
  bool pressed = false;
  state.Yield.setTestHook([&](std::uint64_t) {
    if (pressed || !(state.ProgressBar1.value() > 0.3)) return;
    pressed = true;
    before = state.Yield.calls();
    command100->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(command100, &press);
    QApplication::sendEvent(command100, &release);
    after = state.Yield.calls();
  });
  test::TempDriveC drive;
  ASSERT_TRUE(scanAndWait());
  state.Yield.setTestHook(nullptr);
  ASSERT_TRUE(pressed);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(after, before);  // its Click ran and swept nothing
  EXPECT_EQ(test::reportDifferences(state, 0, image.fragments()), "");
  expectIdleWidgets();
}

// Real data files, each cut into pieces placed at odd sectors with noise
// between them: one fragment per piece, from its first to its last page that
// carries a header, and page 32 gives the path the files were made with.
TEST_F(RoadViewTest, RealDataFilesCutIntoPiecesComeOutOnePiecePerFragment) {
  FENDRAL_NEED_TEST_DATA("AngularJs_CRUD_Database1.mdf");
  FENDRAL_NEED_TEST_DATA("SessionShoppingCart_NORTHWND.MDF");
  const QString angular = test::testDataPath("AngularJs_CRUD_Database1.mdf");
  const QString northwind = test::testDataPath("SessionShoppingCart_NORTHWND.MDF");
  struct Piece {
    test::FilePiece piece;
    std::uint32_t first, last;  // its first and last page with a header
    QString path;               // read from its page 32
  };
  // Pages with a header: AngularJs 0-3, 6-245, 248, 256, 264-282, 288-294;
  // NORTHWND 0-3, 6-64, 72-115, 120-170, 176-209, 216-268, 272-413, 416-437,
  // then junk to its end.
  const Piece pieces[] = {
      {{angular, 0, 130, 3001}, 0, 130, "F:\\MVCLearnng\\AngularCRUD\\AngularCRUD\\App_Data\\Database1.mdf"},
      {{angular, 131, 391, 7777}, 131, 294, {}},
      {{northwind, 0, 99, 15555},
       0,
       99,
       "D:\\WebProjects4.0\\SessionShoppingCart\\SessionShoppingCart\\App_Data\\NORTHWND.MDF"},
      {{northwind, 100, 299, 19999}, 100, 299, {}},
      {{northwind, 300, 463, 31111}, 300, 437, {}},  // across the chunk boundary at 32,768
  };
  const std::uint64_t sectors = 45'000;
  test::DiskImage image(dir.filePath("real.img"), sectors * 512);
  std::uint64_t free = 0;
  for (const Piece& p : pieces) {
    image.putNoise(free, p.piece.sector - free, p.piece.sector);
    test::putFilePiece(image, p.piece);
    free = p.piece.sector + std::uint64_t{test::kSectorsPerPage} * (p.piece.lastPage - p.piece.firstPage + 1);
  }
  image.putNoise(free, sectors - free, 7);

  ASSERT_TRUE(chooseInDialog(image.path()));
  ASSERT_TRUE(scanAndWait());
  const test::DecodedReport r = test::decodeRoadReport(state, u"0");
  ASSERT_EQ(r.rows.size(), std::size(pieces));
  QStringList paths;
  for (std::size_t k = 0; k < std::size(pieces); ++k) {
    SCOPED_TRACE(testing::Message() << "piece " << k);
    const Piece& p = pieces[k];
    const double start =
        static_cast<double>(p.piece.sector + std::uint64_t{test::kSectorsPerPage} * (p.first - p.piece.firstPage));
    EXPECT_EQ(r.rows[k][0], p.first);
    EXPECT_EQ(r.rows[k][1], p.last);
    EXPECT_EQ(r.rows[k][2], start);
    EXPECT_EQ(r.rows[k][3], start + (p.last - p.first + 1) * 16.0);
    EXPECT_EQ(r.rows[k][6], static_cast<double>(k));
    if (!p.path.isEmpty()) paths << p.path;
  }
  ASSERT_EQ(r.pathLines.size(), paths.size());
  for (int k = 0; k < paths.size(); ++k)
    EXPECT_TRUE(r.pathLines[k].startsWith(paths[k] + " ")) << r.pathLines[k].toStdString();
  expectIdleWidgets();
}

// The by-cluster road: Command6 on a FAT32 volume, the timer left to fire.
// The sweep stores no fragment row, so the report holds the summary alone.
TEST_F(RoadViewTest, ByClusterRoadOnAFat32VolumeReportsTheSummaryAndNoRows) {
  test::DiskImage image(dir.filePath("fat32.img"), 100'000ull * 512);
  image.putFat32BootSector(32, 2, 100, 100'000);
  image.putFragment({.startSector = 1032, .firstPage = 10, .lastPage = 20});
  ASSERT_TRUE(chooseInDialog(image.path()));
  bool armed = false;
  QTimer::singleShot(0, [&] { armed = state.tu.enabled() && !widget(state.Command6)->isEnabled(); });
  ASSERT_TRUE(runAndWait(state.Command6, state.tu));
  EXPECT_TRUE(armed);
  EXPECT_EQ(widget<QLineEdit>(state.Text11)->text(), "232");
  EXPECT_EQ(widget<QLineEdit>(state.Text9)->text(), "100000");
  EXPECT_EQ(state.runs->ScanRunPage[2], 10);  // the sweep found the pages
  EXPECT_EQ(state.runs->ScanRunPage[3], 20);

  const ReportFileNames names = byClusterReportNames(MakeSourceName(image.path()), state.Text33.text());
  EXPECT_EQ(test::reportFilesIn(driveC.path()).size(), 2u);
  const test::DecodedClusterReport r = test::decodeClusterReport(
      test::localPaths(names), state.CaptionTag, defaultReportKeyConstants(ReportExporter::ByCluster));
  EXPECT_TRUE(r.rows.empty());
  EXPECT_TRUE(r.pathLines.isEmpty());
  EXPECT_EQ(r.saltLines.mid(0, 6).join("\r\n"), state.Text7.text());
  EXPECT_EQ(state.clusterRoad->lastReport.counts.FragPageTotal, 1);  // the reset row 0
  EXPECT_EQ(state.clusterRoad->lastReport.counts.FragRowCount, 0);
  EXPECT_EQ(widget<QLabel>(state.Label3)->text(), "扫描分析完成100%");
  EXPECT_EQ(widget<QLabel>(state.Label4)->text(), "碎片分析完成100%");
  expectIdleWidgets();

  // Command8 leaves the exit button usable while its road runs.
  bool exitUsable = false;
  state.Yield.setTestHook([&](std::uint64_t) {
    if (state.roadRunning) exitUsable = widget(state.Command7)->isEnabled();
  });
  test::TempDriveC drive;
  ASSERT_TRUE(runAndWait(state.Command8, state.tu));
  state.Yield.setTestHook(nullptr);
  EXPECT_TRUE(exitUsable);
  EXPECT_EQ(test::reportFilesIn(drive.path()).size(), 2u);
  expectIdleWidgets();
}

}  // namespace
}  // namespace fendral
