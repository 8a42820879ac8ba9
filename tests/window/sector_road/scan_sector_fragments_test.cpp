// The by-sector scan as the window runs it: inputs from the boxes, an image
// file opened through the device layer, the table, the progress and the
// batch hand-over to the report.
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "report/report_key_constants.h"
#include "report/report_names.h"
#include "support/disk_image.h"
#include "support/report_decoder.h"
#include "support/temp_drive_c.h"
#include "support/test_data.h"
#include "window/dfgh.h"
#include "window/road_window.h"
#include "window/sector_road/sector_road.h"

namespace fendral {

// One FragTable row, as far as the tests compare it.
struct TableRow {
  double first, last, start, end;
  bool operator==(const TableRow&) const = default;
};
void PrintTo(const TableRow& r, std::ostream* os) {
  *os << "{pages " << r.first << "-" << r.last << ", start " << r.start << ", end " << r.end << "}";
}

namespace {

using test::DiskImage;
using test::PageHeader;
using Kind = ScanOutcome::Kind;

constexpr std::uint64_t kSector = 512;

// A lone page with a right checksum: a fragment of one page.
PageHeader lonePage(std::uint32_t pageNo) {
  PageHeader header;
  header.pageNumber = pageNo;
  return header;
}

TableRow loneRow(double pageNo, double start) { return {pageNo, pageNo, start, start + 15}; }

class ScanSectorFragmentsTest : public ::testing::Test {
 protected:
  void SetUp() override { w.CaptionTag = QStringLiteral("55501000123"); }

  // A sparse image of `sectors` sectors, chosen as the source with both sizes set to it.
  DiskImage& makeImage(std::uint64_t sectors, const QString& name = QStringLiteral("disk.img")) {
    image = std::make_unique<DiskImage>(dir.filePath(name), sectors * kSector);
    chooseSource(image->path(), sectors);
    return *image;
  }
  // 300,000 sectors (chunks 0 to 10) with a fragment of 41 pages every 30,011 sectors.
  void makeNineFragments() {
    DiskImage& img = makeImage(300'000);
    for (std::uint64_t k = 0; k < 9; ++k)
      img.putFragment({.startSector = 1'001 + 30'011 * k,
                       .firstPage = 100 + 1'000 * static_cast<std::uint32_t>(k),
                       .lastPage = 140 + 1'000 * static_cast<std::uint32_t>(k)});
  }
  void chooseSource(const QString& path, double sectors) {
    w.Text3.setText(path);
    w.Text9.setText(QString::number(sectors, 'f', 0));
    w.Text10.setText(QString::number(sectors, 'f', 0));
  }

  QString scan() { return w.ScanSectorFragments(w.Text3.text()); }

  // Where the report files of a batch are.
  ReportFileNames batchFiles(QStringView batch) const {
    return test::localPaths(
        bySectorReportNames(w.variant(), batch, w.Text50.text(), MakeSourceName(w.Text3.text()), w.Text33.text()));
  }

  std::vector<TableRow> rows() const {
    std::vector<TableRow> out;
    const FragTable& t = *w.frags;
    for (double i = 0; i <= t.FragCount; ++i) {
      const auto r = static_cast<std::size_t>(i);
      out.push_back({t.FragFirstPage[r], t.FragLastPage[r], t.FragStartSector[r], t.FragEndSector[r]});
    }
    return out;
  }

  test::TempDriveC driveC;
  QTemporaryDir dir;
  std::unique_ptr<DiskImage> image;
  dfgh w{Variant::Sector2026Wide};
};

TEST_F(ScanSectorFragmentsTest, AMillionSectorSourceEndsItsPagesAtTheEndSector) {
  // Two pages at 999,999 and 1,000,000 would overlap: one image each.
  const struct {
    std::uint64_t at;
    bool taken;
  } cases[] = {{999'999, true}, {1'000'000, false}};
  for (const auto& c : cases) {
    DiskImage& img = makeImage(1'000'000);
    img.putPage(c.at, lonePage(40));  // at 999,999 its 16 sectors run past the end
    img.putPage(123'457, lonePage(7));
    w.ListView1.addColumn(1, QStringLiteral("old"));
    w.ListView1.addRow({QStringLiteral("old row"), {}, false});
    w.Text57.setText(QStringLiteral(" 4"));
    w.Label3.setText(QStringLiteral("扫描进度："));
    std::vector<QString> labels;
    const auto watchLabel = QObject::connect(&w.Label3, &Control::changed, [&] { labels.push_back(w.Label3.text()); });
    std::vector<double> bar;
    const auto watchBar =
        QObject::connect(&w.ProgressBar1, &Control::changed, [&] { bar.push_back(w.ProgressBar1.value()); });

    EXPECT_EQ(scan(), QString());
    QObject::disconnect(watchLabel);
    QObject::disconnect(watchBar);

    std::vector<TableRow> expected{loneRow(7, 123'457)};
    if (c.taken) expected.push_back(loneRow(40, static_cast<double>(c.at)));
    EXPECT_EQ(rows(), expected) << c.at;
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);
    EXPECT_TRUE(w.sectorRoad->lastScanOutcome.text.isEmpty());
    EXPECT_EQ(w.Text57.text(), "0");
    EXPECT_TRUE(w.ListView1.rows().empty());
    EXPECT_TRUE(w.ListView1.reportView());
    EXPECT_EQ(w.ListView1.columns(), QStringList({"id1 ", "id2 ", "开始扇区 ", " 结束扇区 "}));
    EXPECT_EQ(w.ProgressBar1.minimum(), 0);
    EXPECT_EQ(w.ProgressBar1.maximum(), 1);
    // ChunkCount 31: chunk 1 shows 1/31 and 2 %, chunk 31 the full bar and
    // 99 %, and chunk 32 changes nothing.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), " 2 %");
    EXPECT_EQ(labels.back(), " 99 %");
    EXPECT_EQ(labels.size(), 31u);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), static_cast<double>(1.0f / 31.0f)), 1);
    EXPECT_EQ(w.ProgressBar1.value(), 1);
    EXPECT_TRUE(w.sectorRoad->scanDisk.openDescriptors().empty());
  }
}

TEST_F(ScanSectorFragmentsTest, TheSweepReadsChunksUpToChunkCountPlusOne) {
  // DeviceSectors 1,000,000 gives ChunkCount 31: chunks 0 to 32, the last one
  // starting at 1,048,576 and owning sectors up to 1,081,343. The end sector
  // lies beyond, so pages there may be taken.
  DiskImage& img = makeImage(1'200'000);
  w.Text10.setText(QStringLiteral("1000000"));
  img.putPage(1'048'576, lonePage(50));
  // A lone page is stored when its run closes 16 sectors on, at the last own
  // sector of chunk 32 here; one in chunk 33 is never looked at.
  img.putPage(1'081'327, lonePage(60));
  img.putPage(1'081'344 + 16, lonePage(70));
  scan();
  EXPECT_EQ(rows(), (std::vector<TableRow>{loneRow(50, 1'048'576), loneRow(60, 1'081'327)}));
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);
}

// Pages at the last own sector of a chunk and at the first sector of the next
// are each found once at their sectors; Text11 moves every chunk.
TEST_F(ScanSectorFragmentsTest, ChunkBoundariesFollowTheStartSector) {
  const struct {
    const char* start;
    std::uint64_t page;
    bool found;
  } cases[] = {
      {"00", 32'767, true}, {"00", 32'768, true}, {"7", 32'774, true},
      {"7", 32'775, true},  {"7", 65'542, true},  {"7", 6, false},
  };
  for (const auto& c : cases) {
    DiskImage& img = makeImage(100'000);
    img.putPage(c.page, lonePage(9));
    w.Text11.setText(QString::fromLatin1(c.start));
    std::vector<QString> labels;
    const auto watch = QObject::connect(&w.Label3, &Control::changed, [&] { labels.push_back(w.Label3.text()); });
    scan();
    QObject::disconnect(watch);
    const std::vector<TableRow> expected =
        c.found ? std::vector<TableRow>{loneRow(9, static_cast<double>(c.page))} : std::vector<TableRow>{};
    EXPECT_EQ(rows(), expected) << "start " << c.start << ", page at " << c.page;
    // ChunkCount 4 whatever the start: chunks 2 to 4 show 49, 74 and 99 %.
    EXPECT_EQ(labels, (std::vector<QString>{" 24 %", " 49 %", " 74 %", " 99 %"})) << c.start;
  }
}

TEST_F(ScanSectorFragmentsTest, APageBeyond2TiBIsFoundAtItsSector) {
  const std::uint64_t at = (std::uint64_t{1} << 32) + 12'345;  // 2 TiB = 2^32 sectors
  DiskImage& img = makeImage((std::uint64_t{1} << 32) + 200'000);
  img.putFragment({.startSector = at, .firstPage = 100, .lastPage = 140, .objectId = 5});
  // A small device size keeps the sweep to six chunks from the start sector;
  // pages are taken up to the end sector.
  w.Text11.setText(QStringLiteral("4294900000"));
  w.Text10.setText(QStringLiteral("100000"));
  scan();
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0], (TableRow{100, 140, static_cast<double>(at), static_cast<double>(at) + 15}));
  EXPECT_EQ(w.frags->FragObjectId[0], 5);
}

TEST_F(ScanSectorFragmentsTest, AFullBatchIsReportedInTheMiddleOfTheScan) {
  DiskImage& img = makeImage(200'000);
  // Seven lone pages over several chunks; with a limit of 3 the fifth stored
  // row hands the batch over.
  const std::uint64_t starts[] = {1'000, 20'003, 40'000, 70'001, 90'010, 130'000, 160'005};
  std::uint32_t pageNo = 1'000;
  for (std::uint64_t s : starts) img.putPage(s, lonePage(pageNo += 1'000));
  w.sectorRoad->fragBatchLimit = 3;
  w.Text33.setText(QStringLiteral("PhysicalDrive1"));
  scan();

  EXPECT_EQ(w.Text57.text(), " 1");
  EXPECT_EQ(w.Text62.text(), " 1000");
  EXPECT_EQ(w.Text61.text(), " 90025");  // the end value the scan stored in the fifth row
  // After the hand-over the table started again at row 0.
  EXPECT_EQ(rows(), (std::vector<TableRow>{loneRow(7'000, 130'000), loneRow(8'000, 160'005)}));
  for (std::size_t row = 2; row <= 4; ++row) EXPECT_EQ(w.frags->FragFirstPage[row], -1) << row;
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);

  const test::DecodedReport report =
      test::decodeReport(batchFiles(u" 1"), w.CaptionTag, defaultReportKeyConstants(ReportExporter::BySector));
  ASSERT_EQ(report.rows.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    const double page = 2'000 + 1'000.0 * static_cast<double>(k);
    const double start = static_cast<double>(starts[k]);
    EXPECT_EQ(report.rows[k][0], page) << k;
    EXPECT_EQ(report.rows[k][1], page) << k;
    EXPECT_EQ(report.rows[k][2], start) << k;
    EXPECT_EQ(report.rows[k][3], start + 16) << k;  // the report's end: the first sector after the fragment
    EXPECT_EQ(report.rows[k][6], static_cast<double>(k)) << k;
  }
  EXPECT_EQ(report.saltLines.mid(8), QStringList({" 1000", " 90025"}));

  // The next scan starts with batch "0" again and, handing nothing over, keeps it.
  w.sectorRoad->fragBatchLimit = FRAG_BATCH_LIMIT;
  std::set<QString> batchDuringSweep;
  const std::uint64_t base = w.Yield.calls();
  w.Yield.setTestHook([&](std::uint64_t n) {
    if (n > base + FragTable::kRows) batchDuringSweep.insert(w.Text57.text());
  });
  scan();
  w.Yield.setTestHook(nullptr);
  EXPECT_EQ(batchDuringSweep, std::set<QString>{"0"});
  EXPECT_EQ(w.Text57.text(), "0");
  EXPECT_EQ(rows().size(), std::size(starts));
}

TEST_F(ScanSectorFragmentsTest, UnusableInputsAreRefusedBeforeAnythingIsTouched) {
  const struct {
    TextBox dfgh::*box;
    const char* text;
    const char* refusal;
  } cases[] = {
      {&dfgh::Text59, "99", "跨度必须是 100 到 260095 之间的整数"},
      {&dfgh::Text59, "260096", "跨度必须是 100 到 260095 之间的整数"},
      {&dfgh::Text59, "100.5", "跨度必须是 100 到 260095 之间的整数"},
      {&dfgh::Text59, "abc", "跨度必须是 100 到 260095 之间的整数"},
      {&dfgh::Text56, "2147483648", "小碎片必须是"},
      {&dfgh::Text34, "-3000000000", "文件号上限必须是"},
      {&dfgh::Text50, "", "“大于”后的页号不是数字"},
      {&dfgh::Text51, "x", "“小于”后的页号不是数字"},
      {&dfgh::Text9, "", "结束扇区为空"},
      {&dfgh::Text9, "  ", "结束扇区为空"},
      {&dfgh::Text9, "abc", "结束扇区必须大于开始扇区"},
      {&dfgh::Text11, "-5", "开始扇区不能是负数"},
      {&dfgh::Text11, "100.5", "开始扇区必须是整数"},
      {&dfgh::Text10, "", "扫描源的扇区数未知"},
      {&dfgh::Text10, "0", "扫描源的扇区数未知"},
  };
  DiskImage& img = makeImage(50'000);
  img.putPage(100, lonePage(3));
  for (const auto& c : cases) {
    dfgh fresh{Variant::Sector2026Wide};
    fresh.Text3.setText(w.Text3.text());
    fresh.Text9.setText(w.Text9.text());
    fresh.Text10.setText(w.Text10.text());
    (fresh.*c.box).setText(QString::fromUtf8(c.text));
    fresh.frags->FragCount = 0;
    fresh.frags->FragFirstPage[0] = 42;
    fresh.frags->FragFirstPage[1] = 43;
    fresh.Text57.setText(QStringLiteral(" 2"));
    fresh.ScanSectorFragments(fresh.Text3.text());
    EXPECT_TRUE(fresh.Text7.text().startsWith(QString::fromUtf8(c.refusal)))
        << c.text << ": " << fresh.Text7.text().toStdString();
    EXPECT_TRUE(fresh.Text7.text().endsWith("扫描未开始")) << c.text;
    EXPECT_EQ(fresh.sectorRoad->lastScanOutcome.kind, Kind::Refused) << c.text;
    EXPECT_EQ(fresh.sectorRoad->lastScanOutcome.text, fresh.Text7.text()) << c.text;
    EXPECT_FALSE(fresh.sectorRoad->lastScanOutcome.swept());
    EXPECT_EQ(fresh.frags->FragCount, 0) << c.text;
    EXPECT_EQ(fresh.frags->FragFirstPage[0], 42) << c.text;
    EXPECT_EQ(fresh.frags->FragFirstPage[1], 43) << c.text;
    EXPECT_EQ(fresh.Text57.text(), " 2") << c.text;
    EXPECT_TRUE(fresh.ListView1.columns().isEmpty()) << c.text;
  }
}

// A limit that lets no file id through would end the road with a report of
// no fragment at all, as if the disk held nothing.
TEST_F(ScanSectorFragmentsTest, AFileIdLimitThatLetsNoFileThroughIsRefusedBeforeTheSourceIsOpened) {
  std::vector<test::FileIdLimitCase> cases(std::begin(test::kUnusableFileIdLimits),
                                           std::end(test::kUnusableFileIdLimits));
  cases.push_back({"0.6", test::kNoFileIdBelowLimit, nullptr});  // the page test takes it rounded: 1
  makeImage(50'000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dfgh fresh{Variant::Sector2026Wide};
    fresh.Text3.setText(w.Text3.text());
    fresh.Text9.setText(w.Text9.text());
    fresh.Text10.setText(w.Text10.text());
    fresh.Text34.setText(QString::fromUtf8(c.text));
    fresh.frags->FragCount = 0;
    fresh.frags->FragFirstPage[0] = 42;
    fresh.ScanSectorFragments(fresh.Text3.text());
    EXPECT_EQ(fresh.Text7.text(), QString::fromUtf8(c.bySector));
    EXPECT_EQ(fresh.sectorRoad->lastScanOutcome.kind, Kind::Refused);
    EXPECT_EQ(fresh.sectorRoad->scanDisk.hDisk, 0);  // never opened
    EXPECT_EQ(fresh.frags->FragCount, 0);
    EXPECT_EQ(fresh.frags->FragFirstPage[0], 42);
  }
  // The smallest limit that lets a file through.
  w.Text34.setText(QStringLiteral("2"));
  scan();
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);
}

TEST_F(ScanSectorFragmentsTest, ASourceThatCannotBeOpenedIsNamedWithTheReason) {
  const QString missing = dir.filePath("no such.img");
  chooseSource(missing, 50'000);
  w.frags->FragCount = 0;
  w.frags->FragFirstPage[0] = 42;
  scan();
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::NotOpened);
  EXPECT_FALSE(w.sectorRoad->lastScanOutcome.swept());
  const QString status = w.Text7.text();
  EXPECT_EQ(status, w.sectorRoad->lastScanOutcome.text);
  EXPECT_TRUE(status.startsWith("无法打开扫描源：")) << status.toStdString();
  EXPECT_TRUE(status.contains(missing)) << status.toStdString();
  EXPECT_TRUE(status.contains("No such file or directory")) << status.toStdString();
  EXPECT_EQ(w.frags->FragCount, 0);
  EXPECT_EQ(w.frags->FragFirstPage[0], 42);
}

TEST_F(ScanSectorFragmentsTest, ASourceShorterThanTheEndSectorIsScannedAsFarAsItReads) {
  DiskImage& img = makeImage(50'000);
  img.putPage(1'000, lonePage(3));
  img.putPage(40'000, lonePage(700));
  chooseSource(img.path(), 100'000);
  w.Text7.setText(QStringLiteral("waiting"));
  scan();
  EXPECT_EQ(rows(), (std::vector<TableRow>{loneRow(3, 1'000), loneRow(700, 40'000)}));
  // Chunk 1 stops at sector 50,000; chunks 2 and 3 read nothing. That is the
  // end of the source, not damage: no read is said to have failed.
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::SourceEnded);
  EXPECT_TRUE(w.sectorRoad->lastScanOutcome.swept());
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.faultyChunks, 0);
  const QString& text = w.sectorRoad->lastScanOutcome.text;
  EXPECT_EQ(text, "扫描已结束：" + img.path() + "：源在第 50000 扇区处结束，早于结束扇区 100000，其后的扇区不存在，没有扫描。");
  EXPECT_EQ(w.Text7.text(), "waiting\r\n" + text);

  // A source as long as the end sector reads whole, although the last pages'
  // sectors run past its end.
  chooseSource(img.path(), 50'000);
  scan();
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);
}

// A start at or beyond the end of the source: the note names where the source
// really ends, not where the sweep began.
TEST_F(ScanSectorFragmentsTest, AStartBeyondTheSourceNamesWhereTheSourceEnds) {
  DiskImage& img = makeImage(50'000);
  img.putPage(1'000, lonePage(3));
  chooseSource(img.path(), 100'000);
  for (const char* start : {"50000", "60000"}) {
    SCOPED_TRACE(start);
    w.Text11.setText(QString::fromLatin1(start));
    w.Text7.setText(QStringLiteral("waiting"));
    scan();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::SourceEnded);
    const QString said = "扫描已结束：" + img.path() + "：源在第 50000 扇区处结束，开始扇区 " +
                         QString::fromLatin1(start) + " 已在源的末尾之后，没有扫描任何扇区。";
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.text, said);
    EXPECT_EQ(w.Text7.text(), "waiting\r\n" + said);
  }
}

// One handle shared with the window would let a sector read made during the
// scan close the scan's source; the scan's own access keeps it.
TEST_F(ScanSectorFragmentsTest, SectorReadsDuringTheScanDoNotDisturbIt) {
  makeNineFragments();
  scan();
  const std::vector<TableRow> undisturbed = rows();
  ASSERT_EQ(undisturbed.size(), 9u);

  int readsDuringSweep = 0;
  const std::uint64_t base = w.Yield.calls();
  w.Yield.setTestHook([&](std::uint64_t n) {
    if (n % 2'000 != 0) return;
    EXPECT_EQ(w.ReadSectorHex(w.Text3.text(), 1'001).left(2), "01");
    if (n > base + FragTable::kRows) ++readsDuringSweep;
  });
  scan();
  w.Yield.setTestHook(nullptr);
  EXPECT_GT(readsDuringSweep, 24) << readsDuringSweep;  // several in each chunk
  EXPECT_EQ(rows(), undisturbed);
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);
}

TEST_F(ScanSectorFragmentsTest, ClosingTheWindowEndsTheScan) {
  DiskImage& img = makeImage(300'000);
  const std::uint64_t starts[] = {1'000, 40'000, 80'000, 120'000, 150'000, 200'000, 250'000};
  std::uint32_t pageNo = 0;
  for (std::uint64_t s : starts) img.putPage(s, lonePage(pageNo += 1'000));
  // With a batch limit of 2 the fourth row (sector 120,000) hands over.
  const struct {
    const char* when;
    std::function<bool()> now;
    double rowsLeft;  // FragCount after the scan: nothing after the chunk of the close
  } cases[] = {
      {"while the table is emptied", [&] { return w.Yield.calls() == 1'000'000; }, -1},
      {"in the middle of the sweep", [&] { return w.frags->FragCount == 1; }, 1},
      {"while the table is emptied after a hand-over",
       [&] { return w.Text57.text() == " 1" && w.frags->FragCount == -1; }, -1},
  };
  for (const auto& c : cases) {
    w.closing = false;
    w.sectorRoad->fragBatchLimit = 2;
    w.Yield.setTestHook([&](std::uint64_t) {
      if (c.now()) w.closing = true;
    });
    scan();
    w.Yield.setTestHook(nullptr);
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Stopped) << c.when;
    EXPECT_FALSE(w.sectorRoad->lastScanOutcome.swept()) << c.when;
    EXPECT_TRUE(w.sectorRoad->scanDisk.openDescriptors().empty()) << c.when;
    EXPECT_EQ(w.frags->FragCount, c.rowsLeft) << c.when;
    // Nothing after the close is reported: at most the first batch.
    EXPECT_NE(w.Text57.text(), " 2") << c.when;
  }
  // The files of the batch reported before the close stay.
  EXPECT_TRUE(QFile::exists(batchFiles(u" 1").FragListFile));
}

// A close during chunk c leaves the read of chunk c + 1 in flight on the
// scan's reader thread: it is waited for before the source is closed and the
// buffers freed, and the next scan sweeps the source whole.
TEST_F(ScanSectorFragmentsTest, AScanClosedAtAnyChunkLeavesNoReadBehind) {
  makeNineFragments();
  scan();
  const std::vector<TableRow> whole = rows();
  ASSERT_EQ(whole.size(), 9u);

  // The bar moves before each of the chunks 0 to 9 (ChunkCount).
  for (int closeIn = 0; closeIn <= 9; ++closeIn) {
    EXPECT_EQ(test::sweepClosedInChunk(w, closeIn, [this] { scan(); }), closeIn);
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Stopped) << closeIn;
    EXPECT_TRUE(w.sectorRoad->scanDisk.openDescriptors().empty()) << closeIn;

    w.closing = false;
    scan();
    EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete) << closeIn;
    EXPECT_EQ(rows(), whole) << closeIn;
  }
}

TEST_F(ScanSectorFragmentsTest, RealDataFilesAreOneFragmentEach) {
  const struct {
    const char* name;
    std::uint64_t at;
    double lastPage;
  } files[] = {
      {"AngularJs_CRUD_Database1.mdf", 1'001, 294},
      {"SessionShoppingCart_NORTHWND.MDF", 70'001, 437},
  };
  DiskImage& img = makeImage(150'000);
  std::vector<TableRow> expected;
  for (const auto& f : files) {
    FENDRAL_NEED_TEST_DATA(f.name);
    const QString path = test::testDataPath(f.name);
    img.putFile(f.at, path);
    expected.push_back({0, f.lastPage, static_cast<double>(f.at), static_cast<double>(f.at) + 15});
  }
  scan();
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, Kind::Complete);
}

}  // namespace
}  // namespace fendral
