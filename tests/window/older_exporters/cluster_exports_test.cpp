// ok10_Click and AnalyzeFragmentHeads over the rows of placeTableRows, read
// back with the by-cluster report's keys and those of the fragment heads.
#include <QFile>
#include <vector>

#include "report/fragment_heads_report.h"
#include "report/report_texts.h"
#include "window/older_exporters/export_fixture.h"
#include "window/window_report_host.h"

namespace fendral::test {
namespace {

using Rows = std::vector<std::vector<double>>;

class ClusterExportTest : public ExportTest {
 protected:
  ReportFileNames ok10Names() const { return byClusterReportNames(MakeSourceName(w.Text3.text()), w.Text33.text()); }
  ReportFileNames headsNames() const {
    return fragmentHeadsReportNames(MakeSourceName(w.Text3.text()), w.Text33.text());
  }
};

// The six summary lines of FragSaltFile and the scan range after them.
QStringList saltLinesOf(const ReportFileNames& names, const QString& db, const QString& mib, const QString& rows) {
  const SummaryPieces p = reportSummaryPieces();
  return {p.L1 + p.L2 + p.L3,
          names.FragListFile,
          names.FragSaltFile,
          p.L4 + p.L5 + "  " + db + p.L6,
          p.L4 + p.L8 + p.L9 + "  " + mib + p.L10,
          p.L11 + p.L12 + rows,
          "00",
          "100000"};
}

TEST_F(ClusterExportTest, Ok10ReadsEveryPageAndNumbersTheRowsItWrites) {
  placeTableRows();
  QStringList label3;
  QObject::connect(&w.Label3, &Control::changed, [&] { label3 << w.Label3.text(); });
  w.ok10_Click();

  const DecodedExport r = decode(ok10Names(), ReportExporter::ByCluster, 9);
  // First, Last, Start, End as stored, MaxLinkPointer, MaxLinkOwner, serial, HeadFileId, TailFileId.
  EXPECT_EQ(r.rows, (Rows{
                        {5, 9, 1000, 1015, 9, 8, 0, 1, 1},
                        {9, 9, 2000, 2015, 10, 9, 1, 4, 4},   // one page, examined like any other
                        {50, 40, 4000, 4015, 0, 0, 2, 0, 0},  // no page read, no file id
                        {30, 34, 5000, 5015, 34, 33, 3, 2, 2},
                    }));
  const std::vector<double> serials{-7, 0, 1, -7, 2, 3, 42};
  for (std::size_t i = 0; i < serials.size(); ++i) {
    EXPECT_EQ(w.frags->FragSerial[i], serials[i]) << i;
    EXPECT_EQ(w.frags->FragEndSector[i], i == 0 ? -10 : w.frags->FragStartSector[i] + 15) << i;
  }
  // Every row holding page 32 but row 0, kept or not, with the serial it holds now.
  const QString blanks(102, QLatin1Char(' '));
  EXPECT_EQ(r.pathLines, QStringList({kPath5 + "  30  34  5000 3" + blanks, kPath6 + "  0  40  200000 42" + blanks}));
  // Row 0 counts one page, row 6 is the one database file: 55 pages.
  EXPECT_EQ(r.saltLines, saltLinesOf(ok10Names(), " 1", " 0", " 4"));
  EXPECT_EQ(w.Text7.text(), r.saltLines.mid(0, 6).join("\r\n"));
  EXPECT_EQ(w.Text35, "40");
  // Progress in the scan's bar and label, less 1 per cent; nothing at the end.
  EXPECT_EQ(label3.first(), "-1%");
  EXPECT_EQ(label3.last(), " 99%");
  EXPECT_EQ(w.Label3.text(), " 99%");
  EXPECT_EQ(w.ProgressBar1.value(), 1);
  EXPECT_EQ(w.ProgressBar1.maximum(), 1);
  EXPECT_EQ(w.Label4.text(), QStringLiteral("碎片分析："));  // the analysis label keeps its design text
  EXPECT_TRUE(w.Text9.enabled());
  EXPECT_TRUE(w.Text11.enabled());
  EXPECT_TRUE(isValidCp936(r.listBytes));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ClusterExportTest, FragmentHeadsReadsTwoPagesAndWritesWithoutLineEnds) {
  placeTableRows();
  w.AnalyzeFragmentHeads();

  const DecodedExport r = decode(headsNames(), ReportExporter::FragmentHeads, 9, ListLineEnd::None);
  EXPECT_EQ(r.rows, (Rows{
                        {5, 9, 1000, 1015, 7, 6, 0, 1, 1},    // pages 5 and 6 only
                        {50, 40, 4000, 4015, 0, 0, 1, 6, 7},  // Last < First: still two pages, no link within
                        {30, 34, 5000, 5015, 32, 31, 2, 2, 2},
                    }));
  // The page of one-page row 2 is never read, yet it counts; FragSerial is left alone.
  const std::vector<double> serials{-7, -7, -7, -7, -7, -7, 42};
  for (std::size_t i = 0; i < serials.size(); ++i) EXPECT_EQ(w.frags->FragSerial[i], serials[i]) << i;
  const QString blanks(106, QLatin1Char(' '));
  EXPECT_EQ(r.pathLines, QStringList({kPath5 + "  30  34  5000" + blanks, kPath6 + "  0  40  200000" + blanks}));
  EXPECT_EQ(r.saltLines, saltLinesOf(headsNames(), " 1", " 0", " 3"));
  EXPECT_EQ(w.Text40, "3");
  EXPECT_EQ(w.Text35, "40");
  EXPECT_NE(ok10Names().FragListFile, headsNames().FragListFile);
  EXPECT_TRUE(headsNames().FragListFile.startsWith(ClusterNameHead() + HeadsNameMid1() + HeadsNameMid2()));
}

// Text40 counts the rows written: an export that writes none leaves it as it was.
TEST_F(ClusterExportTest, Text40ChangesOnlyForARowWritten) {
  placeTableRows();
  const struct {
    const char* why;
    const char* lastRow;
    const char* keepBound;
    const char* text40;
  } cases[] = {
      {"refused: rows beyond the table", "2000001", "100000", "7"},
      {"every row dropped by the keep bound", " 6", "10", "7"},
      {"one row written", " 1", "100000", "1"},
      {"rows dropped after the one written", " 3", "100000", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    w.Text40 = QStringLiteral("7");
    w.Text16.setText(QLatin1String(c.lastRow));
    w.Text9.setText(QLatin1String(c.keepBound));
    w.AnalyzeFragmentHeads();
    EXPECT_EQ(w.Text40, c.text40);
  }
}

TEST_F(ClusterExportTest, ListFileOfTheFragmentHeadsHasNoLineEndAtAll) {
  placeTableRows();
  const struct {
    const char* lastRow;
    const char* why;
    std::size_t rows;
    bool pathList;
  } cases[] = {
      {" 6", "rows, then the scrambled PathList straight after the last", 3, true},
      {" 4", "rows without page 32: nothing after the last row's own CR LF", 2, false},
      {"-1", "no row, no page 32: an empty file", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    w.Text16.setText(QLatin1String(c.lastRow));
    w.AnalyzeFragmentHeads();
    const DecodedExport r = decode(headsNames(), ReportExporter::FragmentHeads, 9, ListLineEnd::None);
    EXPECT_EQ(r.rows.size(), c.rows);
    EXPECT_EQ(r.pathLines.isEmpty(), !c.pathList);
    EXPECT_FALSE(r.listBytes.endsWith("\r\n"));
    if (c.rows == 0) {
      EXPECT_TRUE(r.listBytes.isEmpty());
    }
    // Every row ends with its scrambled CR LF, never a plain one.
    EXPECT_FALSE(r.listBytes.contains("\r\n"));
  }
}

TEST_F(ClusterExportTest, FragLastRowZeroEmptyAndNegative) {
  placeTableRows();
  const struct {
    const char* lastRow;
    const char* pages;  // row 0, the reset row, counts one page when it is walked
    const char* listFile;
  } cases[] = {{" 0", " 0", "\r\n"}, {"", " 0", "\r\n"}, {"-3", " 0", "\r\n"}, {"0.4", " 0", "\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastRow);
    w.Text16.setText(QLatin1String(c.lastRow));
    w.Label3.setText(QStringLiteral("before"));
    w.ok10_Click();
    const DecodedExport r = decode(ok10Names(), ReportExporter::ByCluster, 9);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.listBytes, QByteArray(c.listFile));  // the scrambled empty PathList is empty
    EXPECT_EQ(r.saltLines, saltLinesOf(ok10Names(), " 0", c.pages, " 0"));
    EXPECT_EQ(w.Label3.text(), "before");  // no progress with n = 0
  }
}

TEST_F(ClusterExportTest, AnEmptySourceBoxKeepsNoRowAndSaysTheReadsFailed) {
  placeTableRows();
  w.Text3.setText(QString());
  w.Combo1.setText(image->path());  // never opened: the header test reads the empty source
  w.ok10_Click();
  const DecodedExport r = decode(ok10Names(), ReportExporter::ByCluster, 9);
  EXPECT_TRUE(r.rows.empty());
  // Paths read from nothing are empty; row 5 keeps the serial it had.
  const QString blanks(102, QLatin1Char(' '));
  EXPECT_EQ(r.pathLines, QStringList({"  30  34  5000-7" + blanks, "  0  40  200000 42" + blanks}));
  // The summary, then why nothing was read.
  const QString summary = r.saltLines.mid(0, 6).join("\r\n");
  EXPECT_TRUE(w.Text7.text().startsWith(summary + "\r\n"));
  EXPECT_TRUE(w.Text7.text().contains(QStringLiteral("次读取源失败"))) << w.Text7.text().toStdString();
}

TEST_F(ClusterExportTest, APageBeyondTheEndOfTheSourceIsNotExamined) {
  // Pages 1 and 2 fill the image's last 32 sectors; page 3 would lie beyond it.
  constexpr double kEnd = (128ull << 20) / 512;
  image->putFragment(
      {.startSector = static_cast<std::uint64_t>(kEnd) - 32, .firstPage = 1, .lastPage = 2, .fileId = 3});
  setRow(0, 1, 3, kEnd - 32);
  w.Text16.setText(QStringLiteral("0"));
  w.Text9.setText(QStringLiteral("300000"));
  w.ok10_Click();
  const DecodedExport r = decode(ok10Names(), ReportExporter::ByCluster, 9);
  EXPECT_EQ(r.rows, (Rows{{1, 3, kEnd - 32, kEnd - 17, 2, 1, 0, 3, 3}}));
  // A source that ends is no failed read.
  EXPECT_EQ(w.Text7.text(), r.saltLines.mid(0, 6).join("\r\n"));
}

TEST_F(ClusterExportTest, TheRowListBoundStaysALimit) {
  placeTableRows();
  TableExportInputs in;
  in.CaptionTag = w.CaptionTag;
  in.sourceText = w.Text3.text();
  in.keepBound = 100000;
  in.lastRowText = QStringLiteral("6");
  WindowReportHost host(w);
  const FragmentHeadsResult full = runFragmentHeadsReport(*w.frags, in, w.tree(), host, systemFileOps(), 2);
  EXPECT_EQ(full.end, ReportEnd::Refused);
  EXPECT_TRUE(w.Text7.text().contains(" 2 ")) << w.Text7.text().toStdString();
  EXPECT_TRUE(filesInDriveC().isEmpty());
  // Three rows fit a bound of 3: the PathList takes the entry after them.
  EXPECT_EQ(runFragmentHeadsReport(*w.frags, in, w.tree(), host, systemFileOps(), 3).end, ReportEnd::Written);
}

}  // namespace
}  // namespace fendral::test
