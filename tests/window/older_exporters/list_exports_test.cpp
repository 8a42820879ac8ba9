// ok1_Click over the rows of placeTableRows and ok_Click over rows of aserty,
// read back with the keys of the list exports.
#include <QObject>
#include <vector>

#include "report/older_sector_report.h"
#include "window/older_exporters/export_fixture.h"

namespace fendral::test {
namespace {

using Rows = std::vector<std::vector<double>>;

class ListExportTest : public ExportTest {
 protected:
  ReportFileNames tableNames() const { return tableExportNames(MakeSourceName(w.Text3.text())); }
  ReportFileNames runListNames() const { return runListExportNames(MakeSourceName(w.Text3.text())); }
};

TEST_F(ListExportTest, Ok1KeepsTheRowsThatStartAPage) {
  placeTableRows();
  w.ok1_Click();

  const DecodedExport r = decode(tableNames(), ReportExporter::ListExport, 4);
  // First, Last, Start and End as stored: rows 1, 2 (one page, file id below 256), 4 and 5.
  EXPECT_EQ(r.rows, (Rows{{5, 9, 1000, 1015}, {9, 9, 2000, 2015}, {50, 40, 4000, 4015}, {30, 34, 5000, 5015}}));
  EXPECT_EQ(r.pathLines, QStringList({kPath5 + "  30  34  5000", kPath6 + "  0  40  200000"}));
  const SummaryPieces p = reportSummaryPieces();
  const ReportFileNames names = tableNames();
  EXPECT_EQ(r.saltLines,
            QStringList({p.L1 + p.L2 + p.L3, names.FragListFile, names.FragSaltFile, p.L4 + p.L5 + "   1" + p.L6,
                         p.L4 + p.L8 + p.L9 + "   0" + p.L10, p.L11 + p.L12 + " 4", "00", "100000"}));
  // The table is only read; the names carry neither batch nor tag.
  for (std::size_t i = 0; i <= 5; ++i) EXPECT_EQ(w.frags->FragSerial[i], -7) << i;
  EXPECT_FALSE(names.FragListFile.contains("_tag"));
  EXPECT_TRUE(w.Text9.enabled());
  EXPECT_TRUE(w.Text11.enabled());
}

TEST_F(ListExportTest, Ok1OnePageBoundAndFileIdByte) {
  // One-page fragments at sectors holding a page header whose byte 37 is as given.
  const struct {
    double first;
    std::uint8_t byte37;
    bool kept;
  } cases[] = {
      {1'310'719, 0, true},
      {1'310'720, 0, false},  // dropped unread
      {77, 1, true},
      {77, 2, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::uint64_t start = 8000 + 16 * i;
    putSector(start, {{0, 1}, {37, cases[i].byte37}});
    setRow(i, cases[i].first, cases[i].first, static_cast<double>(start));
  }
  // A fragment of two pages is kept with any byte 37.
  putSector(9000, {{0, 1}, {37, 200}});
  setRow(4, 3, 4, 9000);
  w.Text16.setText(QStringLiteral("4"));
  w.ok1_Click();
  EXPECT_EQ(decode(tableNames(), ReportExporter::ListExport, 4).rows,
            (Rows{{1'310'719, 1'310'719, 8000, 8015}, {77, 77, 8032, 8047}, {3, 4, 9000, 9015}}));
}

TEST_F(ListExportTest, Ok1ShowsItsProgressInTheStatusBox) {
  const QString label = tableExportProgressLabel();
  const struct {
    const char* lastRow;
    int at;  // the text shown at row 10,000 or 2,500 among those shown
    const char* text;
    int shown;
  } cases[] = {
      {"20000", 10, " 5", 21},   // every 1,000 rows, the quotient divided by 1,000
      {"5000", 25, " 50", 51},   // every 100 rows, per cent
      {"10000", 10, " 1", 101},  // every 100 rows; every 1,000 both apply and the second stands
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastRow);
    w.Text16.setText(QLatin1String(c.lastRow));
    QStringList shown;
    const auto connection = QObject::connect(&w.Text7, &Control::changed, [&] { shown << w.Text7.text(); });
    w.ok1_Click();
    QObject::disconnect(connection);
    // Then the three writes of the summary.
    ASSERT_EQ(shown.size(), c.shown + 3);
    EXPECT_EQ(shown[c.at], label + QLatin1String(c.text));
    EXPECT_EQ(shown[0], label + " 0");
  }
}

TEST_F(ListExportTest, OkClickExportsTheRowsOfTheRunList) {
  // First sectors of one-page rows, decided by the six rules.
  putSector(6000, {{0, 1}, {1, 15}});                    // page 0 on a file header page: kept
  putSector(6016, {{0, 1}, {1, 1}});                     // page 0 on another page: dropped
  putSector(6032, {{8, 7}, {16, 7}, {17, 0}, {32, 7}});  // 32 = 16 = 8 and 33 = 17: dropped
  putSector(6048, {{8, 7}, {16, 7}, {17, 1}, {32, 7}});  // 33 differs from 17: kept
  test::PageHeader page32;
  page32.pageNumber = 32;
  page32.databasePath = kPath5;
  image->putPage(9512, page32);
  addRunListRow("5", "9", "1000", "1015");      // texts differ: kept unread
  addRunListRow("12", "12.0", "7000", "7015");  // the same number in other texts: kept unread
  addRunListRow("0", "0", "6000", "6015");
  addRunListRow("0", "0", "6016", "6031");
  addRunListRow("7", "7", "6032", "6047");
  addRunListRow("7", "7", "6048", "6063");
  addRunListRow("0", "40", "9000", "9015");   // holds page 32: read from one sector
  addRunListRow("60", "50", "9600", "9615");  // Last < First lowers the page total
  addRunListRow("1", "216", "9700", "9715");
  w.ok_Click();

  const DecodedExport r = decode(runListNames(), ReportExporter::ListExport, 4);
  EXPECT_EQ(r.rows, (Rows{{5, 9, 1000, 1015},
                          {12, 12, 7000, 7015},
                          {0, 0, 6000, 6015},
                          {7, 7, 6048, 6063},
                          {0, 40, 9000, 9015},
                          {60, 50, 9600, 9615},
                          {1, 216, 9700, 9715}}));
  // The path as read from the page's first sector alone: the units after it,
  // up to unit 300, are not there and count 0, which ends the path. Then the
  // first-page cell as it stands, Last and Start as spaced decimal texts.
  // The last row holds page 32 too, where no path lies.
  EXPECT_EQ(r.pathLines, QStringList({kPath5 + " 0  40  9000", " 1  216  9700"}));
  EXPECT_TRUE(r.saltLines.isEmpty());  // SaltText alone
  const SummaryPieces p = reportSummaryPieces();
  // Pages, Last - First of every row: 4 + 40 - 10 + 215 = 249, 1 MiB (without the
  // row whose Last is below its First, 2). Database files: rows 3 and 4 start
  // with page 0, and row 3's sector is a file header page.
  EXPECT_EQ(w.Text7.text(), p.L1 + p.L2 + p.L3 + "\r\n" + runListNames().FragListFile + "\r\n" +
                                runListNames().FragSaltFile + "\r\n" + p.L4 + p.L5 + "   1" + p.L6 + "\r\n" + p.L4 +
                                p.L8 + p.L9 + "   1" + p.L10 + "\r\n" + p.L11 + p.L12 + " 7");
  EXPECT_EQ(w.aserty.rows().size(), 9u);
}

TEST_F(ListExportTest, OkClickWithAnEmptyRunList) {
  w.Text9.setEnabled(false);
  w.ok_Click();
  const DecodedExport r = decode(runListNames(), ReportExporter::ListExport, 4);
  EXPECT_TRUE(r.rows.empty());
  EXPECT_EQ(r.listBytes, "\r\n");
  EXPECT_EQ(r.saltBytes.size(), 11 * 2 + 2);  // eleven scrambled units of two bytes, CR LF
  EXPECT_FALSE(w.Text9.enabled());            // it changes nothing at its end
}

TEST_F(ListExportTest, OkClickRefusesACellThatHoldsNoNumber) {
  addRunListRow("5", "9", "1000", "1015");
  addRunListRow("5", "9", "abc", "1015");
  w.ok_Click();
  EXPECT_TRUE(filesInDriveC().isEmpty());
  EXPECT_TRUE(w.Text7.text().contains("abc")) << w.Text7.text().toStdString();
  EXPECT_TRUE(w.Text7.text().contains(QStringLiteral("第 2 行第 3 列"))) << w.Text7.text().toStdString();
}

}  // namespace
}  // namespace fendral::test
