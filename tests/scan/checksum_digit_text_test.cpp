// The page checksum against the way of binary digit texts: per sector four lane
// totals, each written with Bin, joined lane 3 first, rotated as text, cut into
// four slices and read back with BinToDecStr.
#include "scan/page_checksum.h"

#include "sources/digit_conversions.h"
#include "sources/number_texts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "support/test_data.h"

#include <array>
#include <random>
#include <vector>

namespace fendral {
namespace {

std::uint32_t digitTextChecksum(const std::uint8_t* page) {
  std::array<int, 4> pageLane{};
  for (int j = 0; j < SECTORS_PER_PAGE; ++j) {
    std::array<int, 4> lane{};
    for (int k = 0; k < 128; ++k) {
      if (j == 0 && k == 15) continue;  // the stored checksum
      for (int b = 0; b < 4; ++b) lane[b] ^= page[j * SECTOR_BYTES + 4 * k + b];
    }
    QString x;
    for (int b = 3; b >= 0; --b) x += Bin(static_cast<std::int16_t>(lane[b])).right(8);
    const int shift = 15 - j;
    x = x.mid(shift) + x.left(shift);
    for (int slice = 0; slice < 4; ++slice)
      pageLane[3 - slice] ^= static_cast<int>(leadingNumber(BinToDecStr(x.mid(8 * slice, 8))));
  }
  return static_cast<std::uint32_t>(pageLane[0] | pageLane[1] << 8 | pageLane[2] << 16) |
         static_cast<std::uint32_t>(pageLane[3]) << 24;
}

std::vector<std::uint8_t> examplePage() {
  std::vector<std::uint8_t> page(PAGE_BYTES, 0);
  page[0] = 1;
  page[1] = 1;
  page[32] = 5;
  page[36] = 1;
  return page;
}

TEST(PageChecksumDigitText, ExamplePages) {
  std::vector<std::uint8_t> page = examplePage();
  EXPECT_EQ(PageChecksum(page.data()), 8'552'448u);
  EXPECT_EQ(digitTextChecksum(page.data()), 8'552'448u);
  page[15 * SECTOR_BYTES] = 1;  // the last sector is not rotated
  EXPECT_EQ(PageChecksum(page.data()), 8'552'449u);
  EXPECT_EQ(digitTextChecksum(page.data()), 8'552'449u);
  page[61] = 0x80;  // the stored checksum takes no part
  EXPECT_EQ(digitTextChecksum(page.data()), 8'552'449u);
}

TEST(PageChecksumDigitText, RandomPages) {
  std::mt19937 random(2103);
  std::vector<std::uint8_t> page(PAGE_BYTES);
  for (int n = 0; n < 50; ++n) {
    for (auto& byte : page) byte = static_cast<std::uint8_t>(random());
    ASSERT_EQ(PageChecksum(page.data()), digitTextChecksum(page.data())) << "page " << n;
  }
}

TEST(PageChecksumDigitText, RealDataFile) {
  FENDRAL_NEED_TEST_DATA("AngularJs_CRUD_Database1.mdf");
  QFile file(test::testDataPath("AngularJs_CRUD_Database1.mdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
  for (qsizetype at = 0; at + PAGE_BYTES <= data.size(); at += PAGE_BYTES)
    ASSERT_EQ(PageChecksum(bytes + at), digitTextChecksum(bytes + at)) << "page " << at / PAGE_BYTES;
}

}  // namespace
}  // namespace fendral
