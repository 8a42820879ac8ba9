#include "report/report_names.h"

#include <gtest/gtest.h>

namespace fendral {
namespace {

constexpr Variant kAllVariants[] = {Variant::Sector2026Wide, Variant::Sector2025, Variant::Cluster2026,
                                    Variant::Cluster2025, Variant::Sector2026};

TEST(ReportNames, SourceName) {
  const struct {
    const char16_t* source;
    QString name;
  } cases[] = {
      {u"C:", QStringLiteral("C") + DriveTail()},
      {u"d:", QStringLiteral("d") + DriveTail()},
      {u"C:\\", QString()},
      {u"", QString()},
      {u"\\\\.\\PhysicalDrive3", QStringLiteral("PhysicalDrive3")},
      {u"D:\\images\\disk.001", QStringLiteral("disk")},
      {u"/srv/images/sdb.img", QStringLiteral("sdb")},
      {u"disk.tar.gz", QStringLiteral("disk.tar")},
      {u"noext", QStringLiteral("noext")},
      {u"C:x", QStringLiteral("C:x")},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeSourceName(c.source), c.name) << QString::fromUtf16(c.source).toStdString();
  EXPECT_EQ(DriveTail().size(), 1);
}

TEST(ReportNames, BySectorFileNames) {
  const ReportFileNames first = bySectorReportNames(Variant::Sector2026Wide, u" 1", u"0", u"PhysicalDrive3", u"PhysicalDrive3");
  const QString q = QStringLiteral("C:\\Morvath_S 1(0)") + ReportNameMid1() + ReportNameMid2(Variant::Sector2026Wide) +
                    QStringLiteral("PhysicalDrive3PhysicalDrive3");
  EXPECT_EQ(first.FragListFile, q + ListFileTail());
  EXPECT_EQ(first.FragListFileCu8, q + QStringLiteral("cu8") + ListFileTail());
  EXPECT_EQ(first.FragSaltFile, q + SaltFileTail());
  EXPECT_NE(first.FragListFile, first.FragSaltFile);

  const ReportFileNames last = bySectorReportNames(Variant::Sector2026Wide, u"0", u"0", MakeSourceName(u"C:"), u"");
  EXPECT_TRUE(last.FragListFile.startsWith(QStringLiteral("C:\\Morvath_S0(0)")));
  EXPECT_TRUE(last.FragListFile.contains(QStringLiteral("C") + DriveTail()));
}

TEST(ReportNames, PiecesPerVariant) {
  for (Variant v : kAllVariants) {
    const bool cluster = v == Variant::Cluster2026 || v == Variant::Cluster2025;
    const bool of2025 = v == Variant::Sector2025 || v == Variant::Cluster2025;
    EXPECT_TRUE(ReportNameHead(v).startsWith(QStringLiteral("C:\\Morvath")));
    EXPECT_EQ(ReportNameHead(v) == ReportNameHead(Variant::Cluster2026), cluster);
    EXPECT_EQ(ReportNameMid2(v).size(), of2025 ? 8 : 4);
  }
}

TEST(ReportNames, TypedTextsStayInsideTheName) {
  const ReportFileNames names = bySectorReportNames(Variant::Sector2026, u"0", u"1/../2\\x\n", u"C盘", u"");
  EXPECT_TRUE(names.FragListFile.contains(QStringLiteral("(1_.._2_x_)")));
  EXPECT_EQ(names.FragSaltFile.count(QLatin1Char('\\')), 1);  // only the one after "C:"
}

TEST(ReportNames, SummaryPieces) {
  const SummaryPieces pieces = reportSummaryPieces();
  EXPECT_EQ(pieces.L7, pieces.L4);
  EXPECT_EQ(pieces.L6.size(), 1);
  for (const QString* p : {&pieces.L1, &pieces.L2, &pieces.L3, &pieces.L5, &pieces.L8, &pieces.L9, &pieces.L10,
                           &pieces.L11, &pieces.L12})
    EXPECT_FALSE(p->isEmpty());
}

}  // namespace
}  // namespace fendral
