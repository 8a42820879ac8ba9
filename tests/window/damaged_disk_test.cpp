// The roads on a disk whose chosen sectors fail: every page outside them is
// found, and the status box names the sectors that could not be read.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "report/report_key_constants.h"
#include "report/report_names.h"
#include "report/report_texts.h"
#include "scan/frag_table.h"
#include "scan/scan_status_texts.h"
#include "support/disk_image.h"
#include "support/failing_sectors.h"
#include "support/fixture_tree.h"
#include "support/report_decoder.h"
#include "support/temp_drive_c.h"
#include "window/cluster_road/cluster_road.h"
#include "window/dfgh.h"
#include "window/older_listers/older_listers.h"
#include "window/sector_road/sector_road.h"

namespace fendral {
namespace {

using test::DiskImage;
using test::FailingSectors;

constexpr std::uint64_t kSectors = 70'000;
// Pages 500 to 529 from sector 32,600, on 4 KiB clusters; the header of page
// 510 and a sector inside page 520 cannot be read.
constexpr std::uint64_t kRunAt = 32'600;
constexpr std::int64_t kBadHeader = kRunAt + 16 * 10;
constexpr std::int64_t kBadBody = kRunAt + 16 * 20 + 3;
constexpr const char* kNamed = "扫描已结束，但有 2 个扇区无法读取，这些扇区按 0 扫描：扇区 32760、扇区 32923。第一个错误：";

// A note without its first error, and without the sectors never tried that come before it.
QString untilFirstError(QString note) {
  note.chop(QStringLiteral("第一个错误：").size());
  note.chop(1);  // "。"
  return note;
}

SystemTree readingThrough(const test::FixtureTree& fx, const FailingSectors& device) {
  SystemTree tree = fx.tree();
  device.attachTo(tree);
  return tree;
}

class DamagedDiskRoadTest : public ::testing::Test {
 protected:
  DamagedDiskRoadTest() : image(dir.filePath(QStringLiteral("disk.img")), kSectors * 512) {
    image.putFragment({.startSector = kRunAt, .firstPage = 500, .lastPage = 529});
    w.CaptionTag = QStringLiteral("55501000123");
    w.CommonDialog1.fileName = image.path();
    w.Text3.setText(image.path());
    w.Text9.setText(QStringLiteral("70000"));
    w.Text10.setText(QStringLiteral("70000"));
    w.Text11.setText(QStringLiteral("0"));
  }

  test::TempDriveC driveC;
  test::FixtureTree fx;
  FailingSectors device{{{kBadHeader, kBadHeader + 1}, {kBadBody, kBadBody + 1}}};
  dfgh w{Variant::Sector2026Wide, readingThrough(fx, device)};
  QTemporaryDir dir;
  DiskImage image;
};

TEST_F(DamagedDiskRoadTest, TheBySectorScanBridgesTheLostHeaderAndNamesBothSectors) {
  w.ScanSectorFragments(image.path());
  const FragTable& t = *w.frags;
  ASSERT_EQ(t.FragCount, 0);
  EXPECT_EQ(t.FragFirstPage[0], 500);
  EXPECT_EQ(t.FragLastPage[0], 529);
  EXPECT_EQ(t.FragStartSector[0], kRunAt);
  EXPECT_TRUE(w.Text7.text().contains(QString::fromUtf8(kNamed))) << w.Text7.text().toStdString();
  EXPECT_EQ(w.sectorRoad->lastScanOutcome.kind, ScanOutcome::Kind::ReadErrors);
}

// Before, the read of a chunk ended at its first bad sector: the pages after
// it were not tested, and the run ended at page 520.
TEST_F(DamagedDiskRoadTest, TheClusterSweepTestsThePagesAfterABadSectorOfItsChunk) {
  w.Text34.setText(QStringLiteral("10"));
  w.ScanFragments(image.path());
  const auto entry = [&](std::size_t m) {
    return std::array{w.runs->ScanRunPage[m], w.runs->ScanRunSector[m], w.runs->ScanRunEndSector[m]};
  };
  EXPECT_EQ(entry(2), (std::array<double, 3>{500, kRunAt, kRunAt + 16}));
  EXPECT_EQ(entry(3), (std::array<double, 3>{529, kRunAt + 16 * 29, kRunAt + 16 * 30}));
  EXPECT_EQ(entry(4)[0], -1);
  EXPECT_TRUE(w.Text7.text().contains(QString::fromUtf8(kNamed))) << w.Text7.text().toStdString();
}

// Before, a probe's failed read moved every later probe one sector off the clusters.
TEST_F(DamagedDiskRoadTest, AnOlderListerListsThePagesAroundABadSector) {
  w.ScanRangePages4K(image.path());
  ASSERT_EQ(w.aserty.rows().size(), 1u);
  const ListRow& row = w.aserty.rows()[0];
  EXPECT_EQ((QStringList{row.text} + row.subItems).join(QLatin1Char(' ')), QStringLiteral("500 529 32600 33080"));
  EXPECT_TRUE(w.Text7.text().contains(QString::fromUtf8(kNamed))) << w.Text7.text().toStdString();
}

// Each older lister names every sector its probes look at that could not be
// read: the 4 KiB range scanner counts its probes from its start and so looks
// past the end sector. Not named: a sector its reads only passed, and
// anything past the source's end.
TEST(DamagedDiskListersTest, TheNoteNamesTheUnreadableSectorsTheProbesLookAt) {
  using Lister = QString (dfgh::*)(const QString&);
  test::FixtureTree fx;
  QTemporaryDir dir;
  DiskImage image(dir.filePath(QStringLiteral("disk.img")), 4096 * 512);
  image.putPage(1600, {.pageNumber = 77, .databasePath = {}});
  const struct {
    const char* name;
    Lister lister;
    const char *start, *end;
    std::vector<SectorRange> failing, named;
    const char* row;  // the page's row, when it is listed
  } cases[] = {
      {"4 KiB range: a page past the end sector", &dfgh::ScanRangePages4K, "800", "1000", {{1600, 4096}},
       {{1600, 1800}}, nullptr},
      {"4 KiB range: a sector read past its last probe", &dfgh::ScanRangePages4K, "800", "1000", {{1800, 1801}},
       {}, "77 77 1600 1616"},
      {"4 KiB range: the source ends first", &dfgh::ScanRangePages4K, "1000", "4096", {{1700, 1 << 20}},
       {{1700, 4096}}, "77 77 1600 1616"},
      {"range by sector", &dfgh::ScanRangePagesBySector, "800", "1700", {{1600, 4096}}, {{1600, 1700}}, nullptr},
      {"range by sector: a sector past the end sector", &dfgh::ScanRangePagesBySector, "800", "1600", {{1600, 1601}},
       {}, nullptr},
      {"whole source every 4 KiB", &dfgh::ScanDiskPages4K, "0", "4096", {{1600, 1601}}, {{1600, 1601}}, nullptr},
      {"whole source every 8 KiB", &dfgh::ScanDiskPages8K, "0", "4096", {{1600, 4096}}, {{1600, 4096}}, nullptr},
      {"whole source by sector", &dfgh::ScanDiskPagesBySector, "0", "4096", {{2000, 2001}}, {{2000, 2001}},
       "77 77 1600 1615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FailingSectors device{c.failing};
    dfgh w{Variant::Sector2026Wide, readingThrough(fx, device)};
    w.CommonDialog1.fileName = image.path();
    w.Text11.setText(QString::fromLatin1(c.start));
    w.Text9.setText(QString::fromLatin1(c.end));
    w.Text10.setText(QStringLiteral("4096"));
    const QString before = w.Text7.text();
    (w.*c.lister)(image.path());
    QStringList rows;
    for (const ListRow& r : w.aserty.rows()) rows << (QStringList{r.text} + r.subItems).join(QLatin1Char(' '));
    EXPECT_EQ(rows, c.row ? QStringList{QString::fromLatin1(c.row)} : QStringList());
    if (c.named.empty()) {
      EXPECT_EQ(w.Text7.text(), before);
      continue;
    }
    UnreadableSectors named;
    for (const SectorRange& r : c.named) named.add(r.first, r.end);
    // The sectors, then those of a bad area never tried, then the first error.
    const QString said = untilFirstError(unreadableSectorsText(named, {}));
    EXPECT_TRUE(w.Text7.text().startsWith(said)) << w.Text7.text().toStdString();
    EXPECT_FALSE(w.Text7.text().contains(QStringLiteral("\r\n"))) << w.Text7.text().toStdString();
  }
}

// The by-cluster report reads every page of its fragments again: over a bad
// stretch it counts the reads that failed, not the pages on it, and names the
// sectors it read as zeros.
TEST(DamagedDiskClusterReportTest, TheNoteCountsTheFailedReadsAndNamesTheSectors) {
  constexpr std::int64_t kBadFrom = 1160, kFragmentEnd = 1960;  // pages 11 to 60
  test::TempDriveC driveC;
  test::FixtureTree fx;
  QTemporaryDir dir;
  DiskImage image(dir.filePath(QStringLiteral("disk.img")), 4000 * 512);
  image.putFragment({.startSector = 1000, .firstPage = 1, .lastPage = 60});
  const FailingSectors device{{{kBadFrom, kFragmentEnd}}};
  dfgh w{Variant::Sector2026Wide, readingThrough(fx, device)};
  w.CaptionTag = QStringLiteral("55501000123");
  w.Text3.setText(image.path());
  w.Text9.setText(QStringLiteral("4000"));
  w.Text16.setText(QStringLiteral("0"));
  FragTable& t = *w.frags;
  t.FragFirstPage[0] = 1;
  t.FragLastPage[0] = 60;
  t.FragStartSector[0] = 1000;
  w.ok102022CU_Click();
  ASSERT_GT(device.failedReads(), 0);
  ASSERT_LT(device.failedReads(), 50);
  UnreadableSectors named;
  named.add(kBadFrom, kFragmentEnd);
  EXPECT_TRUE(w.Text7.text().contains(untilFirstError(sourceUnreadSectorsText(device.failedReads(), named, {}))))
      << w.Text7.text().toStdString();
  EXPECT_EQ(w.clusterRoad->lastReport.end, ReportEnd::Written);
}

// A path is read from page 32 up to where a sector could not be read: the
// report holds what was read, with no zeros, and the status box says whether
// the path is empty or may be cut short.
TEST(DamagedDiskPage32Test, TheReportAndItsNoteAgreeOnThePathRead) {
  constexpr double kStart = 5000, kPage32 = kStart + 16 * 32;
  const QString tail = QStringLiteral("  0  40  5000  SUIPIAN NO   0  NDF  1 ");
  test::TempDriveC driveC;
  test::FixtureTree fx;
  QTemporaryDir dir;
  DiskImage image(dir.filePath(QStringLiteral("disk.img")), 8000 * 512);
  image.putPage(static_cast<std::uint64_t>(kPage32), {.pageNumber = 32, .databasePath = "C:\\db\\shop.mdf"});
  const struct {
    const char* name;
    std::vector<SectorRange> failing;
    const char* path;
    QString (*note)(std::int64_t, const QString&);  // null: none
  } cases[] = {
      {"both sectors read", {}, "C:\\db\\shop.mdf", nullptr},
      {"the second sector lost", {{5513, 5514}}, "C:\\db\\shop.mdf", page32PartlyReadText},
      {"the first sector lost", {{5512, 5513}}, "", page32UnreadText},
      {"both lost", {{5512, 5514}}, "", page32UnreadText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FailingSectors device{c.failing};
    dfgh w{Variant::Sector2026Wide, readingThrough(fx, device)};
    w.CaptionTag = QStringLiteral("55501000123");
    w.Text3.setText(image.path());
    w.Text9.setText(QStringLiteral("8000"));
    FragTable& t = *w.frags;
    t.FragCount = 0;
    t.FragFirstPage[0] = 0;
    t.FragLastPage[0] = 40;
    t.FragStartSector[0] = kStart;
    t.FragEndSector[0] = kStart + 15;
    t.FragFileId[0] = 1;
    w.ok102022_Click();
    const ReportFileNames names = bySectorReportNames(w.variant(), w.Text57.text(), w.Text50.text(),
                                                      MakeSourceName(w.Text3.text()), w.Text33.text());
    const test::DecodedReport r = test::decodeReport(test::localPaths(names), w.CaptionTag,
                                                     defaultReportKeyConstants(ReportExporter::BySector));
    EXPECT_EQ(r.pathLines, QStringList{QString::fromUtf8(c.path) + tail});
    if (c.note) {
      const QString said = c.note(1, {});
      EXPECT_TRUE(w.Text7.text().contains(said)) << w.Text7.text().toStdString();
    }
    for (auto note : {page32UnreadText, page32PartlyReadText}) {
      if (note == c.note) continue;
      EXPECT_FALSE(w.Text7.text().contains(note(1, {}))) << w.Text7.text().toStdString();
    }
  }
}

}  // namespace
}  // namespace fendral
