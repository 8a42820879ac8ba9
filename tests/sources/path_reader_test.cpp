#include "sources/path_reader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "support/test_data.h"

#include <vector>

namespace fendral {
namespace {

constexpr Variant kAllVariants[] = {Variant::Sector2026Wide, Variant::Sector2025, Variant::Cluster2026,
                                    Variant::Cluster2025, Variant::Sector2026};

// The first 1,024 bytes of page 32 as 512 UTF-16 units, numbered from 1 like the file list.
struct PageText {
  std::vector<std::uint16_t> units = std::vector<std::uint16_t>(513, 0);

  // Puts text at units from, from + 1, ...; returns the unit after it.
  int put(int from, QStringView text) {
    for (QChar c : text) units[from++] = c.unicode();
    return from;
  }
  void blanks(int from, int to) {
    for (int n = from; n <= to; ++n) units[n] = ' ';
  }
  // A path start at unit a (blank, any, blank, any) and the path from unit a + 4.
  int start(int a, QStringView path) { return put(a, u" # #") == a + 4 ? put(a + 4, path) : 0; }

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> b;
    for (int n = 1; n <= 512; ++n) b.push_back(units[n] & 0xFF), b.push_back(units[n] >> 8);
    return b;
  }
  QString hex() const {
    QString text;
    for (std::uint8_t byte : bytes()) text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return text;
  }
};

// Both entries read the same path.
QString readBoth(const PageText& page, Variant variant) {
  const QString fromHex = h_to_path(page.hex(), variant);
  EXPECT_EQ(pathFromPageBytes(page.bytes(), variant), fromHex);
  return fromHex;
}

TEST(PathReader, BlankPaddedPath) {
  PageText page;
  page.blanks(1, 300);
  page.start(10, u"C:\\db x.mdf");
  for (Variant v : kAllVariants) EXPECT_EQ(readBoth(page, v), QStringLiteral("C:\\dbx.mdf"));
  EXPECT_EQ(h_to_path(page.hex().toLower(), Variant::Sector2026Wide), QStringLiteral("C:\\dbx.mdf"));
}

TEST(PathReader, TheLaterStartWins) {
  PageText page;
  page.blanks(1, 300);
  page.start(10, u"C:\\a.mdf");
  page.start(100, u"D:\\b.ndf");
  for (Variant v : kAllVariants) EXPECT_EQ(readBoth(page, v), QStringLiteral("D:\\b.ndf"));
}

TEST(PathReader, StartAtUnit301OnlyInTheWideVariant) {
  PageText page;
  page.blanks(1, 300);
  page.start(10, u"C:\\a.mdf");
  page.start(301, u"E:\\late.mdf");
  // The wide variant finds the start at 301; its path begins beyond unit 300, so nothing is read.
  EXPECT_EQ(readBoth(page, Variant::Sector2026Wide), QString());
  for (Variant v : {Variant::Sector2025, Variant::Cluster2026, Variant::Cluster2025, Variant::Sector2026})
    EXPECT_EQ(readBoth(page, v), QStringLiteral("C:\\a.mdf"));
}

TEST(PathReader, UnitsBeyondEightBits) {
  PageText page;
  page.blanks(1, 300);
  page.start(10, QStringLiteral("C:\\%1%2.mdf").arg(QChar(20013)).arg(QChar(256)));
  EXPECT_EQ(readBoth(page, Variant::Sector2026Wide), QStringLiteral("C:\\  20013  256.mdf"));
  for (Variant v : {Variant::Sector2025, Variant::Cluster2026, Variant::Cluster2025, Variant::Sector2026})
    EXPECT_EQ(readBoth(page, v), QStringLiteral("C:\\中%1.mdf").arg(QChar(256)));
}

TEST(PathReader, CutAfterUnit300) {
  PageText page;
  page.blanks(1, 300);
  const int end = page.start(290, u"C:\\abcdefghijklmnopqrstuvwxyz");
  ASSERT_GT(end, 301);
  for (Variant v : kAllVariants) EXPECT_EQ(readBoth(page, v), QStringLiteral("C:\\abcd"));  // units 294 to 300
}

// Zeros are where a sector of the page could not be read: the path ends at
// the first, not a unit whose low byte alone is zero.
TEST(PathReader, AZeroUnitEndsThePath) {
  const struct {
    const char* name;
    const char16_t* path;  // the path from unit 14, blank-padded to unit 300 but for the zeros
    int zerosFrom;         // units from here to 300 are zero; 0: none
    const char16_t* read;
    const char16_t* readWide;  // in the wide variant
  } cases[] = {
      {"zeros after the path", u"C:\\a", 40, u"C:\\a", u"C:\\a"},
      {"zeros from inside the path", u"C:\\ab\\cd.mdf", 19, u"C:\\ab", u"C:\\ab"},
      {"a blank and a zero", u"C:\\a b", 19, u"C:\\a", u"C:\\a"},
      {"a unit whose low byte is zero", u"C:\\\u4e00.mdf", 0, u"C:\\\u4e00.mdf", u"C:\\  19968.mdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageText page;
    page.blanks(1, 300);
    page.start(10, QStringView(c.path));
    if (c.zerosFrom > 0)
      for (int n = c.zerosFrom; n <= 300; ++n) page.units[n] = 0;
    EXPECT_EQ(readBoth(page, Variant::Sector2026Wide), QString::fromUtf16(c.readWide));
    for (Variant v : {Variant::Sector2025, Variant::Cluster2026, Variant::Cluster2025, Variant::Sector2026})
      EXPECT_EQ(readBoth(page, v), QString::fromUtf16(c.read));
  }
}

TEST(PathReader, NoStartGivesTheEmptyText) {
  PageText zeros;
  for (Variant v : kAllVariants) EXPECT_EQ(readBoth(zeros, v), QString());
  EXPECT_EQ(h_to_path(QString(), Variant::Sector2026Wide), QString());
  EXPECT_EQ(pathFromPageBytes({}, Variant::Sector2026Wide), QString());
  PageText page;
  page.blanks(1, 300);
  page.put(10, u" # #C;\\x");  // no colon where the drive's colon belongs
  EXPECT_EQ(readBoth(page, Variant::Sector2026Wide), QString());
}

TEST(PathReader, ShortTextCountsMissingUnitsAsZero) {
  PageText page;
  page.blanks(1, 300);
  page.start(10, u"C:\\a.mdf");
  const QString full = page.hex();
  // 300 units of text: units 301 to 512 are missing and count 0.
  EXPECT_EQ(h_to_path(full.left(1200), Variant::Sector2026Wide), QStringLiteral("C:\\a.mdf"));
  const std::vector<std::uint8_t> bytes = page.bytes();
  EXPECT_EQ(pathFromPageBytes(std::span(bytes).first(600), Variant::Sector2026Wide), QStringLiteral("C:\\a.mdf"));
}

// Page 32 of real data files: bytes 32 x 8192 to + 1024.
TEST(PathReader, RealDataFiles) {
  FENDRAL_NEED_TEST_DATA({});
  const QDir dir(test::testDataPath({}));
  const struct {
    const char* file;
    const char16_t* path;
  } cases[] = {
      {"AngularJs_CRUD_Database1.mdf", u"F:\\MVCLearnng\\AngularCRUD\\AngularCRUD\\App_Data\\Database1.mdf"},
      {"SessionShoppingCart_NORTHWND.MDF",
       u"D:\\WebProjects4.0\\SessionShoppingCart\\SessionShoppingCart\\App_Data\\NORTHWND.MDF"},
  };
  for (const auto& c : cases) {
    QFile file(dir.filePath(QLatin1String(c.file)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
    ASSERT_TRUE(file.seek(32 * 8192));
    const QByteArray page = file.read(1024);
    ASSERT_EQ(page.size(), 1024);
    const QString hex = QString::fromLatin1(page.toHex().toUpper());
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(page.data()), 1024);
    for (Variant v : kAllVariants) {
      EXPECT_EQ(h_to_path(hex, v), QString::fromUtf16(c.path)) << c.file;
      EXPECT_EQ(pathFromPageBytes(bytes, v), QString::fromUtf16(c.path)) << c.file;
    }
  }
}

}  // namespace
}  // namespace fendral
