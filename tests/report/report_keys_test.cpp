#include "report/report_keys.h"

#include "sources/number_texts.h"
#include "sources/text_scrambler.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <random>

namespace fendral {
namespace {

constexpr ReportExporter kExporters[] = {ReportExporter::BySector, ReportExporter::ByCluster,
                                         ReportExporter::FragmentHeads, ReportExporter::ListExport};

bool isIdeograph(char16_t unit) { return unit >= 0x4E00 && unit <= 0x9FA5; }

TEST(ReportKeys, WorkedExampleOfTheBySectorSet) {
  const ReportKeys keys =
      deriveReportKeys(u"12345678901", defaultReportKeyConstants(ReportExporter::BySector), 37209876543.0);
  // CaptionTag digits 2, 9, 5, 11: low 2 * 13 + 9 + 27, high 5 * 4 + 1 + 91.
  EXPECT_EQ(keys.SaltMask.low, 62);
  EXPECT_EQ(keys.SaltMask.high, 112);
  EXPECT_EQ(keys.SaltText, s_xor_trans(u"37209876543", 62, 112));
  // Groups "209", "8765", "37209", "76543".
  EXPECT_EQ(keys.SaltMix, 76543.0 * (37209 + 8765 * 209));
  EXPECT_EQ(decimalText(keys.SaltMix), QLatin1String("143066062042"));
  EXPECT_EQ(keys.RowMask.low, 6 + 4 + 61);
  EXPECT_EQ(keys.RowMask.high, 6 + 3 + 99);
  EXPECT_EQ(keys.ColumnOffsets, (std::array<double, 4>{1, 6 + 4 * 7919, 2 + 3 * 104729, 0}));
}

TEST(ReportKeys, ShortCaptionTagCountsDigitZero) {
  const ReportKeyConstants& k = defaultReportKeyConstants(ReportExporter::BySector);
  const ReportKeys keys = deriveReportKeys(u"", k, 37209876543.0);
  EXPECT_EQ(keys.SaltMask.low, k.maskLowAddend);
  EXPECT_EQ(keys.SaltMask.high, k.maskHighAddend);
}

TEST(ReportKeys, EverySaltHasElevenDigits) {
  for (ReportExporter exporter : kExporters) {
    const ReportKeyConstants& k = defaultReportKeyConstants(exporter);
    for (int n = 0; n < 200; ++n) {
      const ReportKeys keys = MakeReportKeys(u"12345678901", k);
      ASSERT_GE(keys.ReportSalt, k.saltBase);
      ASSERT_LT(keys.ReportSalt, k.saltBase + k.saltRange);
      ASSERT_EQ(decimalText(keys.ReportSalt).size(), 11);
      ASSERT_EQ(keys.SaltText.size(), 11);
    }
  }
}

// Over the whole salt range and several caption tags: every unit a report
// scrambles (digits, blank, "-", CR, LF and any other unit below 256 of a path)
// becomes a CJK ideograph, and SaltMix stays a whole number below 10^15.
TEST(ReportKeys, ScrambledUnitsAreAlwaysIdeographs) {
  const QString tags[] = {QStringLiteral("00000000000"), QStringLiteral("99999999999"), QStringLiteral("12345678901"),
                          QStringLiteral("90817263545"), QString(), QStringLiteral("TEL: 1x")};
  std::mt19937_64 random(3101);
  for (ReportExporter exporter : kExporters) {
    const ReportKeyConstants& k = defaultReportKeyConstants(exporter);
    for (const QString& tag : tags) {
      for (int n = 0; n < 3000; ++n) {
        const std::int64_t draw = n == 0 ? 0 : n == 1 ? k.saltRange - 1 : static_cast<std::int64_t>(random() % k.saltRange);
        const ReportKeys keys = deriveReportKeys(tag, k, static_cast<double>(k.saltBase + draw));
        ASSERT_LT(keys.SaltMix, 1e15);
        ASSERT_EQ(keys.SaltMix, std::trunc(keys.SaltMix));
        for (QChar c : keys.SaltText) ASSERT_TRUE(isIdeograph(c.unicode())) << int(c.unicode());
        for (char16_t u = 0; u < 256; ++u)
          ASSERT_TRUE(isIdeograph(xorUnit(u, keys.RowMask.low, keys.RowMask.high)))
              << "unit " << int(u) << " keys " << int(keys.RowMask.low) << ", " << keys.RowMask.high;
      }
    }
  }
}

TEST(ReportKeys, TokensScrambledOneByOneJoinToTheScrambledText) {
  const ReportKeys keys = deriveReportKeys(u"12345678901", defaultReportKeyConstants(ReportExporter::BySector), 37209876543.0);
  QString pieces;
  keys.appendScrambledNumber(pieces, 1953525120);
  keys.appendScrambled(pieces, u" ");
  keys.appendScrambledNumber(pieces, -45);
  keys.appendScrambled(pieces, u"\r\n");
  EXPECT_EQ(pieces, keys.scramble(u"1953525120 -45\r\n"));
  EXPECT_EQ(keys.scramble(pieces), QStringLiteral("1953525120 -45\r\n"));

  QString row;
  const double fields[] = {1, -2, 30, 0, 261353470};
  keys.appendScrambledRow(row, fields);
  EXPECT_EQ(row, keys.scramble(u"1 -2 30 0 261353470\r\n"));
}

TEST(ReportKeys, CodePage936WritesEveryIdeographAsTwoBytes) {
  QStringEncoder gbk("GBK");
  ASSERT_TRUE(gbk.isValid());
  QString ideographs;
  for (char16_t u = 0x4E00; u <= 0x9FA5; ++u) ideographs += QChar(u);
  const QByteArray bytes = gbk(ideographs);
  EXPECT_FALSE(gbk.hasError());
  EXPECT_EQ(bytes.size(), 2 * ideographs.size());
  EXPECT_FALSE(bytes.contains('?')) << "no unit fell back to a question mark";

  const ReportKeys keys = MakeReportKeys(u"12345678901", defaultReportKeyConstants(ReportExporter::BySector));
  QString row;
  const double fields[] = {0, 7, 1000, 1016, -1, 3, 0, 1, 8, 7, 117575457};
  keys.appendScrambledRow(row, fields);
  const QByteArray rowBytes = gbk(row);
  EXPECT_EQ(rowBytes.size(), 2 * row.size());
}

}  // namespace
}  // namespace fendral
