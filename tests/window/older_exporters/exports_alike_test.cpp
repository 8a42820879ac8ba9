// What the four older exports do alike: mark Text48 where the variant's path
// reader does, and what they do when they cannot finish: the window closes, the
// files cannot be written, FragLastRow asks for rows beyond the table.
#include <QDir>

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

}  // namespace
}  // namespace fendral::test
