// What the four older exports do alike: mark Text48 where the variant's path
// reader does, and what they do when they cannot finish: the window closes, the
// files cannot be written, FragLastRow asks for rows beyond the table, a row's
// pages lie further apart than page ids can.
#include <QDir>
#include <QFile>
#include <limits>

#include "report/report_texts.h"
#include "support/failing_file_ops.h"
#include "window/older_exporters/export_fixture.h"

namespace fendral::test {
namespace {

struct Export {
  const char* name;
  void (dfgh::*call)();
  ReportFileNames (*names)(const dfgh& w);
  bool walksTheTable;
};

const Export kExports[] = {
    {"ok10_Click", &dfgh::ok10_Click,
     [](const dfgh& w) { return byClusterReportNames(MakeSourceName(w.Text3.text()), w.Text33.text()); }, true},
    {"AnalyzeFragmentHeads", &dfgh::AnalyzeFragmentHeads,
     [](const dfgh& w) { return fragmentHeadsReportNames(MakeSourceName(w.Text3.text()), w.Text33.text()); }, true},
    {"ok1_Click", &dfgh::ok1_Click, [](const dfgh& w) { return tableExportNames(MakeSourceName(w.Text3.text())); },
     true},
    {"ok_Click", &dfgh::ok_Click, [](const dfgh& w) { return runListExportNames(MakeSourceName(w.Text3.text())); },
     false},
};

class ExportsAlikeTest : public ExportTest {
 protected:
  void SetUp() override {
    placeTableRows();
    addRunListRow("5", "9", "1000", "1015");
  }
};

TEST_F(ExportsAlikeTest, PathsReadMarkText48OutsideTheWideVariant) {
  dfgh other(Variant::Sector2025);
  other.CaptionTag = w.CaptionTag;
  other.Text3.setText(w.Text3.text());
  other.Text9.setText(w.Text9.text());
  other.Text16.setText(w.Text16.text());
  std::swap(other.frags, w.frags);
  for (const ListRow& row : w.aserty.rows()) other.aserty.addRow(row);
  other.aserty.addRow({"0", {"40", "200000", "200015"}});  // holds page 32
  for (const Export& e : kExports) {
    SCOPED_TRACE(e.name);
    other.Text48.clear();
    (other.*e.call)();
    EXPECT_EQ(other.Text48, "ok") << other.Text7.text().toStdString();
  }
  std::swap(other.frags, w.frags);
  for (const Export& e : kExports) (w.*e.call)();
  EXPECT_TRUE(w.Text48.isEmpty());
}

TEST_F(ExportsAlikeTest, ClosingTheWindowWritesNoFile) {
  for (const Export& e : kExports) {
    SCOPED_TRACE(e.name);
    w.closing = false;
    w.Yield.setTestHook([&](std::uint64_t) { w.closing = true; });
    (w.*e.call)();
    w.Yield.setTestHook({});
    EXPECT_TRUE(filesInDriveC().isEmpty());
    EXPECT_TRUE(w.Text7.text().contains(QStringLiteral("中断"))) << w.Text7.text().toStdString();
    EXPECT_FALSE(w.roadRunning);
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ExportsAlikeTest, FilesThatCannotBeWrittenLeaveTheEarlierOnes) {
  for (const Export& e : kExports) {
    SCOPED_TRACE(e.name);
    (w.*e.call)();
    const ReportFileNames paths = localPaths(e.names(w));
    const QByteArray list = fileBytes(paths.FragListFile);
    const QByteArray salt = fileBytes(paths.FragSaltFile);
    FailingFileOps failing;
    failing.failWrite = 2;
    w.fileOps = &failing;
    messages.clear();
    (w.*e.call)();
    w.fileOps = &systemFileOps();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("No space left on device")) << messages[0].toStdString();
    EXPECT_TRUE(w.Text7.text().startsWith(QStringLiteral("报告文件没有写成"))) << w.Text7.text().toStdString();
    // The summary keeps its counts but neither says the analysis finished nor names the files.
    EXPECT_FALSE(w.Text7.text().contains(summaryHeadText(reportSummaryPieces()))) << w.Text7.text().toStdString();
    EXPECT_FALSE(w.Text7.text().contains(e.names(w).FragListFile)) << w.Text7.text().toStdString();
    EXPECT_TRUE(w.Text7.text().contains(QStringLiteral("碎片总数："))) << w.Text7.text().toStdString();
    EXPECT_EQ(w.Label3.text(), QStringLiteral("扫描分析报告没有写入"));
    EXPECT_EQ(w.Label4.text(), QStringLiteral("碎片分析报告没有写入"));
    EXPECT_EQ(fileBytes(paths.FragListFile), list);
    EXPECT_EQ(fileBytes(paths.FragSaltFile), salt);
  }
}

TEST_F(ExportsAlikeTest, RowsBeyondTheTableAreRefused) {
  for (const Export& e : kExports) {
    if (!e.walksTheTable) continue;
    SCOPED_TRACE(e.name);
    for (const char* lastRow : {"2000001", "2000000.5e3", "1e400"}) {
      w.Text16.setText(QLatin1String(lastRow));
      (w.*e.call)();
      EXPECT_TRUE(filesInDriveC().isEmpty()) << lastRow;
      EXPECT_TRUE(w.Text7.text().startsWith(QStringLiteral("碎片分析没有进行"))) << w.Text7.text().toStdString();
      EXPECT_TRUE(w.Text9.enabled());
    }
  }
}

// Page ids are 32-bit: a row whose first and last page lie further apart is
// refused before anything is read, as a row beyond the table is, where the
// counts would otherwise turn it into a nonsense (or undefined) page total.
TEST_F(ExportsAlikeTest, PageSpansBeyondThirtyTwoBitsAreRefused) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* why;
    double first, last;                // row 3 of the table (no page at its start sector)
    const char *cellFirst, *cellLast;  // a second row of the run list
    bool refused;
    bool counted;  // the span adds its pages: Last >= First
  } cases[] = {
      {"1e300 pages", 0, 1e300, "0", "1e300", true, false},
      {"infinity", 0, kInf, "-1e308", "1e308", true, false},
      {"minus infinity", kInf, 0, "1e308", "-1e308", true, false},
      {"not a number", kNaN, 20, "-1e300", "0", true, false},
      {"one page beyond", 0, 4294967296, "0", "4294967296", true, false},
      {"the widest span", 0, 4294967295, "0", "4294967295", false, true},
      {"the widest span backwards", 4294967295, 0, "4294967295", "0", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    setRow(3, c.first, c.last, 3000);
    w.aserty.clearRows();
    addRunListRow("5", "9", "1000", "1015");
    addRunListRow(c.cellFirst, c.cellLast, "3000", "3015");
    for (const Export& e : kExports) {
      SCOPED_TRACE(e.name);
      for (const QString& file : filesInDriveC()) QFile::remove(QDir(driveC.path()).filePath(file));
      w.Text7.setText(QString());
      (w.*e.call)();
      const QString status = w.Text7.text();
      if (c.refused) {
        EXPECT_TRUE(filesInDriveC().isEmpty());
        EXPECT_TRUE(status.startsWith(QStringLiteral("碎片分析没有进行"))) << status.toStdString();
        EXPECT_TRUE(status.contains(e.walksTheTable ? QStringLiteral("碎片表第 3 行") : QStringLiteral("列表第 2 行")))
            << status.toStdString();
      } else {
        EXPECT_EQ(filesInDriveC().size(), 2);
        // 2^32 pages of 8 KiB and the few of the other rows: 33,554,432 MiB.
        if (c.counted) {
          EXPECT_TRUE(status.contains(QStringLiteral("  33554432"))) << status.toStdString();
        }
      }
    }
  }
}

}  // namespace
}  // namespace fendral::test
