/*
 * Checks the report texts: the path list line of each variant, the summary built from three joined
 * pieces, the fragment analysis start message, and the salt file layout.
 */
#include "report/report_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace fendral {
namespace {

// Both 2026 sector variants write the same line, the cluster 2026 line differs in case and
// spacing, and both 2025 variants drop the trailing fields and pad with 101 spaces.
TEST(ReportTexts, PathListLinePerVariant) {
  const QString path = QStringLiteral("C:\\data\\shop.mdf");
  const QString wide = QStringLiteral("\r\nC:\\data\\shop.mdf  0  40  5000  SUIPIAN NO   3  NDF  1 \r\n");
  const QString cluster = QStringLiteral("\r\nC:\\data\\shop.mdf  0  40  5000 suipian NO   3   NDF   1 \r\n");
  const QString of2025 = QStringLiteral("\r\nC:\\data\\shop.mdf  0  40  5000 3 ") + QString(101, ' ') +
                         QStringLiteral("\r\n");
  const struct {
    Variant variant;
    QString line;
  } cases[] = {{Variant::Sector2026Wide, wide}, {Variant::Sector2026, wide}, {Variant::Cluster2026, cluster},
               {Variant::Sector2025, of2025},   {Variant::Cluster2025, of2025}};
  for (const auto& c : cases) EXPECT_EQ(pathListLine(c.variant, path, 0, 40, 5000, 3, 1), c.line);
  // A failed read gives the empty path; the line is still written. Negative values keep their "-".
  EXPECT_EQ(pathListLine(Variant::Sector2026Wide, u"", -1, 32, 0, 0, 0),
            QStringLiteral("\r\n -1  32  0  SUIPIAN NO   0  NDF  0 \r\n"));
}

TEST(ReportTexts, SummaryInThreePieces) {
  const SummaryPieces p = reportSummaryPieces();
  const QString head = summaryHeadText(p);
  const QString names = summaryNamesText(QStringLiteral("C:\\L.txt"), QStringLiteral("C:\\K.txt"));
  const QString counts = summaryCountsText(p, 2, 3'000'000'002, 600'002);
  // The three texts join with no extra breaks, so splitting on CRLF gives exactly six lines and no
  // empty line after the last.
  const QStringList lines = (head + names + counts).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], p.L1 + p.L2 + p.L3);
  EXPECT_EQ(lines[1], "C:\\L.txt");
  EXPECT_EQ(lines[2], "C:\\K.txt");
  EXPECT_EQ(lines[3], p.L4 + p.L5 + "   2" + p.L6);
  // Counters beyond 32 bits keep their digits: 3,000,000,002 pages are 23,437,500 MiB.
  EXPECT_EQ(lines[4], p.L4 + p.L8 + p.L9 + "   23437500" + p.L10);
  EXPECT_EQ(lines[5], p.L11 + p.L12 + " 600002");
  EXPECT_FALSE(counts.endsWith("\r\n"));
  // Pages become MiB at 128 per MiB, rounded down: 127 pages show 0 and 128 show 1.
  EXPECT_TRUE(summaryCountsText(p, 0, 127, 0).contains("   0" + p.L10));
  EXPECT_TRUE(summaryCountsText(p, 0, 128, 0).contains("   1" + p.L10));
}

TEST(ReportTexts, StartTextAndSaltFile) {
  const QString start = fragmentAnalysisStartText(QStringLiteral("技术支持"), QStringLiteral("邮箱：a@example.com"));
  // The start text is the fixed waiting message, 109 spaces, then the rest, and it ends with the
  // two given texts joined by a Chinese full stop.
  EXPECT_TRUE(start.startsWith(QStringLiteral(" 碎片分析中。。。请耐心等待") + QString(109, ' ') + "扫描结束后"));
  EXPECT_TRUE(start.endsWith("请发给技术支持。邮箱：a@example.com"));

  // The first two texts are joined directly, and every later text goes on its own CRLF line, an
  // empty one included, with no break at the end.
  EXPECT_EQ(saltFileContent("SALT", "S1\r\nS6", "00", "", " 1000", " 2015"), "SALTS1\r\nS6\r\n00\r\n\r\n 1000\r\n 2015");
}

}  // namespace
}  // namespace fendral
