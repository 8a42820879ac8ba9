#include "report/by_cluster_report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "report/report_texts.h"
#include "sources/number_texts.h"
#include "sources/posix/system_tree.h"
#include "support/disk_image.h"
#include "support/failing_file_ops.h"
#include "support/report_decoder.h"
#include "support/temp_drive_c.h"

namespace fendral {
namespace {

using test::DecodedClusterRow;

// The window as the report sees it: the status box, the analysis bar's label,
// and a yield that stops the report from the Nth one on.
class RecordingHost : public ReportHost {
 public:
  bool yieldStops() override { return ++yields >= stopAt; }
  QString statusText() const override { return status; }
  void setStatusText(const QString& text) override { status = text; }
  void showProgress(float, const QString& label) override { labels << label; }
  void filesNotWritten(const ReportFileFault& fault) override { faults << fault.path + ": " + fault.reason; }

  long long yields = 0;
  long long stopAt = -1ull >> 1;
  QString status;
  QStringList labels, faults;
};

class ByClusterReportTest : public ::testing::Test {
 protected:
  ByClusterReportTest() : image(folder.filePath("disk.img"), 20'000 * 512) {
    in.CaptionTag = QStringLiteral("55501000123");
    in.sourceText = image.path();
    in.keepBound = 8000;
    in.startSectorText = QStringLiteral("0");
    in.endSectorText = QStringLiteral("8000");
  }

  void setRow(std::size_t i, double first, double last, double start) {
    table->FragFirstPage[i] = first;
    table->FragLastPage[i] = last;
    table->FragStartSector[i] = start;
    table->FragEndSector[i] = -10;  // as the by-cluster buttons leave it
  }
  ByClusterReportResult run(FileOps& ops = systemFileOps()) {
    return runByClusterReport(*table, in, SystemTree(), host, ops);
  }
  ReportFileNames paths() const {
    return test::localPaths(byClusterReportNames(MakeSourceName(in.sourceText), in.sourceTagText));
  }
  test::DecodedClusterReport decode() const {
    return test::decodeClusterReport(paths(), in.CaptionTag, defaultReportKeyConstants(ReportExporter::ByCluster));
  }
  QStringList summaryLines() const { return host.status.split(QStringLiteral("\r\n")); }

  test::TempDriveC driveC;
  QTemporaryDir folder;
  test::DiskImage image;
  std::unique_ptr<FragTable> table = std::make_unique<FragTable>();
  ByClusterReportInputs in;
  RecordingHost host;
};

// What the by-cluster road gives the report: row 0 reset, FragLastRow " 0".
TEST_F(ByClusterReportTest, TheRoadsResetRowGivesTheSummaryAndNoRows) {
  setRow(0, -10, -10, -10);
  in.lastRowText = QStringLiteral(" 0");
  const ByClusterReportResult r = run();
  EXPECT_EQ(r.end, ReportEnd::Written);
  EXPECT_EQ(r.MaxLastPage, 0);
  EXPECT_EQ(r.counts.FragPageTotal, 1);
  EXPECT_EQ(r.counts.DbFileCount, 0);
  EXPECT_EQ(r.counts.FragRowCount, 0);
  EXPECT_TRUE(host.labels.isEmpty());  // n = 0: no progress

  const test::DecodedClusterReport d = decode();
  EXPECT_TRUE(d.rows.empty());
  EXPECT_EQ(d.listBytes, QByteArray("\r\n"));
  EXPECT_EQ(d.saltLines.mid(0, 6), summaryLines());
  EXPECT_EQ(d.saltLines.mid(6), QStringList({"0", "8000"}));
  EXPECT_EQ(summaryLines().size(), 6);
  EXPECT_TRUE(summaryLines()[1].endsWith(ListFileTail()));
  EXPECT_TRUE(summaryLines()[4].contains(QStringLiteral("  0")));  // 1 page: 0 MiB
  EXPECT_EQ(QDir(driveC.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ByClusterReportTest, KeptRowsAreNumberedAndTheirPagesReadAgain) {
  // Row 0: pages 0 to 40 of file 3 from sector 1000, its first page the file header.
  image.putFragment({.startSector = 1000, .firstPage = 0, .lastPage = 40, .fileId = 3});
  image.putPage(1000, {.type = 15, .next = 1, .pageNumber = 0, .fileId = 3, .databasePath = {}});
  setRow(0, 0, 40, 1000);
  setRow(1, -10, -10, -10);  // reset: not kept
  image.putNoise(3000, 16, 7);
  setRow(2, 5, 9, 3000);  // its first sector is no page: no number
  image.putPage(5000, {.pageNumber = 70, .fileId = 4, .databasePath = {}});
  setRow(3, 70, 70, 5000);  // one page: read, nothing taken from it
  image.putFragment({.startSector = 9000, .firstPage = 20, .lastPage = 60, .path = "C:\\db\\b.mdf"});
  setRow(4, 20, 60, 9000);  // beyond the keep bound, but listed for its page 32
  table->FragSerial[2] = 7;
  table->FragSerial[4] = 5;  // an earlier report's number
  in.lastRowText = QStringLiteral("4");

  const ByClusterReportResult r = run();
  ASSERT_EQ(r.end, ReportEnd::Written);
  EXPECT_EQ(r.MaxLastPage, 70);
  EXPECT_EQ(r.counts.FragRowCount, 2);
  EXPECT_EQ(r.counts.DbFileCount, 1);
  EXPECT_EQ(r.counts.FragPageTotal, 41 + 1 + 5 + 1 + 41);
  EXPECT_EQ(host.labels, QStringList({" 0%", " 25%", " 50%", " 75%", " 100%"}));

  const test::DecodedClusterReport d = decode();
  // Page 39's next pointer (40) is the largest within pages 0 to 40 (all below 2 x 70).
  EXPECT_EQ(d.rows, (std::vector<DecodedClusterRow>{{0, 40, 1000, 1656, 40, 39, 0, 3, 3},
                                                    {70, 70, 5000, 5016, 0, 0, 1, 0, 0}}));
  EXPECT_EQ(table->FragSerial[0], 0);
  EXPECT_EQ(table->FragSerial[3], 1);
  EXPECT_EQ(table->FragSerial[2], 7);
  EXPECT_EQ(table->FragEndSector[2], -10);
  EXPECT_EQ(d.pathLines, QStringList({QStringLiteral("C:\\db\\b.mdf  20  60  9000 5 ") + QString(101, ' ')}));
  EXPECT_EQ(r.pathsListed, 1);
  EXPECT_FALSE(host.status.contains(sourceUnreadText(1, {}).left(3)));
}

// Without a source text no first sector can be read: nothing is kept, and the
// reads that failed are said.
TEST_F(ByClusterReportTest, EmptySourceTextKeepsNothing) {
  image.putFragment({.startSector = 1000, .firstPage = 1, .lastPage = 9});
  setRow(0, 1, 9, 1000);
  in.lastRowText = QStringLiteral("0");
  in.alternativeText = in.sourceText;
  in.sourceText.clear();
  const ByClusterReportResult r = run();
  EXPECT_EQ(r.counts.FragRowCount, 0);
  EXPECT_TRUE(decode().rows.empty());
  EXPECT_TRUE(host.status.contains(QStringLiteral("次读取源失败")));
}

TEST_F(ByClusterReportTest, FilesWrittenBothOrNone) {
  setRow(0, -10, -10, -10);
  in.lastRowText = QStringLiteral("0");
  test::FailingFileOps ops;
  ops.failWrite = 2;  // FragListFile, after FragSaltFile
  EXPECT_EQ(run(ops).end, ReportEnd::FilesNotWritten);
  EXPECT_EQ(host.faults.size(), 1);
  EXPECT_FALSE(QFile::exists(paths().FragSaltFile));
  EXPECT_FALSE(QFile::exists(paths().FragListFile));
}

// Rows beyond the table do not exist: the report is refused, as every export
// of the table refuses it, instead of walking a shorter table unsaid.
TEST_F(ByClusterReportTest, ALastRowBeyondTheTableIsRefused) {
  in.lastRowText = QStringLiteral("2000001");
  EXPECT_EQ(run().end, ReportEnd::Refused);
  EXPECT_FALSE(host.status.isEmpty());
  EXPECT_FALSE(QFile::exists(paths().FragSaltFile));
}

// Page ids are 32-bit: a row whose pages lie further apart is refused before
// anything is read, where the page count would turn its span into an integer
// out of range. A row that is not kept is counted too, so it is refused as well.
TEST_F(ByClusterReportTest, PageSpansBeyondThirtyTwoBitsAreRefused) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* why;
    double first, last;
    bool refused;
  } cases[] = {
      {"1e300 pages", 0, 1e300, true},
      {"infinity", 0, kInf, true},
      {"minus infinity", kInf, 0, true},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 20, true},
      {"one page beyond", 0, 4294967296, true},
      {"the widest span", 0, 4294967295, false},
      {"the widest span backwards", 4294967295, 0, false},
  };
  image.putFragment({.startSector = 1000, .firstPage = 0, .lastPage = 3});
  in.lastRowText = QStringLiteral("1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    QFile::remove(paths().FragSaltFile);
    QFile::remove(paths().FragListFile);
    host.status.clear();
    setRow(0, 0, 3, 1000);
    setRow(1, c.first, c.last, 3000);  // no page at its first sector: not kept, only counted
    const ByClusterReportResult r = run();
    if (c.refused) {
      EXPECT_EQ(r.end, ReportEnd::Refused);
      EXPECT_EQ(host.status, pageSpanOutOfRangeText(QStringLiteral("碎片表第 1"), decimalText(c.first),
                                                    decimalText(c.last)));
      EXPECT_FALSE(QFile::exists(paths().FragSaltFile));
      EXPECT_FALSE(QFile::exists(paths().FragListFile));
      EXPECT_EQ(table->FragEndSector[0], -10);  // row 0 was not walked
    } else {
      EXPECT_EQ(r.end, ReportEnd::Written);
      EXPECT_EQ(r.counts.FragRowCount, 1);
      EXPECT_TRUE(QFile::exists(paths().FragListFile));
    }
  }
}

TEST_F(ByClusterReportTest, StoppedAtAYieldWritesNothing) {
  image.putFragment({.startSector = 1000, .firstPage = 1, .lastPage = 9});
  setRow(0, 1, 9, 1000);
  in.lastRowText = QStringLiteral("0");
  host.stopAt = 3;
  const ByClusterReportResult r = run();
  EXPECT_EQ(r.end, ReportEnd::CutShort);
  EXPECT_FALSE(QFile::exists(paths().FragSaltFile));
  EXPECT_FALSE(QFile::exists(paths().FragListFile));
}

}  // namespace
}  // namespace fendral
