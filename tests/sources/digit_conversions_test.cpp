/*
 * Checks the hex, binary and decimal conversion functions against tables of inputs and expected
 * results, each row checked in a loop that echoes its input on failure. One group reads
 * little-endian hex fields into numbers, one unsigned and one sign-extended, and writes numbers
 * back. Others turn plain hex into numbers with saturation, print values as binary as wide as
 * their type, and turn binary of any length into decimal text. A random test compares the
 * binary-to-decimal path with Qt's own number formatting.
 */
#include "sources/digit_conversions.h"

#include <gtest/gtest.h>

#include <random>

namespace fendral {
namespace {

TEST(DigitConversions, LittleEndianField) {
  const struct {
    const char16_t* hex;
    std::int64_t value;
  } cases[] = {
      {u"0A", 10},
      {u"3412", 0x1234},
      {u"785634", 0x345678},
      {u"78563412", 0x12345678},
      {u"7856341299", 0x12345678},  // beyond the eighth character: ignored
      {u"00000080", 0x80000000},    // a 4-byte field of 2^31 keeps its value
      {u"FFFFFFFF", 0xFFFFFFFF},
      {u"ffffff7f", 0x7FFFFFFF},
      {u"", 0},
      {u"ABC", 0xCAB},  // pieces "C" and "AB": the cut piece comes first
  };
  // s_to_d reads pairs of hex characters as bytes, lowest byte first: "3412" gives 0x34 + 0x12 *
  // 256 = 0x1234. The result is 64-bit, so a top bit set in a 4-byte field stays positive.
  for (const auto& c : cases) EXPECT_EQ(s_to_d(c.hex), c.value) << QString::fromUtf16(c.hex).toStdString();
}

TEST(DigitConversions, HexToNumber) {
  const struct {
    const char16_t* hex;
    std::int64_t value;
  } cases[] = {
      {u"1f", 31},
      {u"1F", 31},
      {u"1G", 16},
      {u"", 0},
      {u"7FFFFFFF", 0x7FFFFFFF},
      {u"000000000000000000001", 1},
      {u"7FFFFFFFFFFFFFFF", INT64_MAX},
      {u"FFFFFFFFFFFFFFFF", INT64_MAX},  // saturates
      {u"10000000000000000000", INT64_MAX},
  };
  // H_To_D counts a non-hex character as zero, so "1G" is 0x10 = 16. Leading zeros do not count
  // toward overflow, and anything above INT64_MAX clamps to it.
  for (const auto& c : cases) EXPECT_EQ(H_To_D(c.hex), c.value) << QString::fromUtf16(c.hex).toStdString();
}

// Bin works only for int16, uint8 and int32, and shows negatives in two's complement: -2 is 31
// ones and a zero. Any other type gives an empty string.
TEST(DigitConversions, BinaryDigitsCarryTheirType) {
  EXPECT_EQ(Bin(std::int16_t{5}), QLatin1String("0000000000000101"));
  EXPECT_EQ(Bin(std::int16_t{-1}), QString(16, QLatin1Char('1')));
  EXPECT_EQ(Bin(std::uint8_t{255}), QString(8, QLatin1Char('1')));
  EXPECT_EQ(Bin(std::uint8_t{0x81}), QLatin1String("10000001"));
  EXPECT_EQ(Bin(std::int32_t{0}), QString(32, QLatin1Char('0')));
  EXPECT_EQ(Bin(std::int32_t{INT32_MIN}), QLatin1Char('1') + QString(31, QLatin1Char('0')));
  EXPECT_EQ(Bin(std::int32_t{-2}), QString(31, QLatin1Char('1')) + QLatin1Char('0'));
  EXPECT_EQ(Bin(QStringLiteral("5")), QString());
  EXPECT_EQ(Bin(5.0), QString());
  EXPECT_EQ(Bin(std::uint16_t{5}), QString());
  EXPECT_EQ(Bin(std::int64_t{5}), QString());
}

// BinToDecStr is not limited to 64 bits: 100 ones give 2^100 - 1. It skips non-binary characters
// ("1x1" is 5), and empty input gives "0".
TEST(DigitConversions, BinaryToDecimal) {
  const struct {
    QString bin;
    const char* decimal;
  } cases[] = {
      {QString(8, QLatin1Char('1')), "255"},
      {QString(8, QLatin1Char('0')), "0"},
      {QString(), "0"},
      {QString(64, QLatin1Char('1')), "18446744073709551615"},
      {QString(100, QLatin1Char('1')), "1267650600228229401496703205375"},
      {QStringLiteral("1x1"), "5"},
      {QStringLiteral("0001"), "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(BinToDecStr(c.bin), QLatin1String(c.decimal)) << c.decimal;
}

// The fixed seed 7 makes runs repeatable. The random shift yields values of every bit length, all
// written out as 64 digits with leading zeros.
TEST(DigitConversions, BinaryToDecimalIsPlainArithmetic) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t v = random() >> (random() % 64);
    QString bin;
    for (int b = 63; b >= 0; --b) bin += QLatin1Char(v >> b & 1 ? '1' : '0');
    ASSERT_EQ(BinToDecStr(bin), QString::number(v)) << v;
  }
}

TEST(DigitConversions, UnreachedTextConversions) {
  EXPECT_EQ(s_ascii_trans(u"Az"), QLatin1String("0126"));
  EXPECT_EQ(s_ascii_trans(u"1"), QLatin1String("0-15"));
  EXPECT_EQ(s_ascii_trans(u""), QString());
  EXPECT_EQ(ConvNum(10), QLatin1String("0A"));
  EXPECT_EQ(ConvNum(255), QLatin1String("FF"));
  EXPECT_EQ(ConvNum(0), QLatin1String("00"));

  const struct {
    const char16_t* bin;
    const char* hex;
  } toHex[] = {{u"101", "5"}, {u"11111", "1F"}, {u"0000", "0"}, {u"1x01", ""}, {u"000111x01", "03"}, {u"", ""}};
  // The rows with an x pin what a non-binary character does, and the result depends on where it
  // falls.
  for (const auto& c : toHex) EXPECT_EQ(B_To_H(c.bin), QLatin1String(c.hex)) << c.hex;

  const struct {
    const char16_t* hex;
    const char* bin;
  } toBin[] = {{u"0F", "1111"}, {u"0", ""}, {u"a1", "10100001"}, {u"g1", "1"}, {u"", ""}};
  for (const auto& c : toBin) EXPECT_EQ(H_To_B(c.hex), QLatin1String(c.bin)) << c.bin;
}

TEST(DigitConversions, UnreachedNumberConversions) {
  // Negative inputs give the strings shown here, which these rows fix as they are.
  EXPECT_EQ(D_To_B(0), QLatin1String("0"));
  EXPECT_EQ(D_To_B(5), QLatin1String("101"));
  EXPECT_EQ(D_To_B(-1), QLatin1String("-1"));
  EXPECT_EQ(D_To_B(-3), QLatin1String("-1-1"));
  EXPECT_EQ(D_To_B(-2), QLatin1String("-10"));

  // B_To_D returns nothing once the value leaves int32: 31 ones fit, 32 ones do not.
  EXPECT_EQ(B_To_D(u"101"), 5);
  EXPECT_EQ(B_To_D(u"1x1"), 5);
  EXPECT_EQ(B_To_D(u"2"), 2);  // a decimal digit counts its value
  EXPECT_EQ(B_To_D(QString(31, QLatin1Char('1'))), INT32_MAX);
  EXPECT_EQ(B_To_D(QString(32, QLatin1Char('1'))), std::nullopt);

  // The callback passed to d_to_name runs three times for 123.
  int yields = 0;
  EXPECT_EQ(d_to_name(123, [&] { ++yields; }), QLatin1String("3132332020202020"));
  EXPECT_EQ(yields, 3);
  EXPECT_EQ(d_to_name(-5), QLatin1String("3520202020202020"));
  EXPECT_EQ(d_to_name(123456789), QLatin1String("3132333435363738"));
  EXPECT_EQ(d_to_name(INT32_MIN), QLatin1String("3231343734383336"));

  // d_to_s writes eight hex characters, lowest byte first; the last row reads them back with
  // s_to_d.
  EXPECT_EQ(d_to_s(0x12345678), QLatin1String("78563412"));
  EXPECT_EQ(d_to_s(10), QLatin1String("0A000000"));
  EXPECT_EQ(d_to_s(0), QLatin1String("00000000"));
  EXPECT_EQ(s_to_d(d_to_s(2000000000)), 2000000000);
}

TEST(DigitConversions, SignExtendedField) {
  const struct {
    const char16_t* hex;
    std::optional<std::int32_t> value;
  } cases[] = {
      {u"FF", -1},          {u"7F", 127},         {u"FFFF", -1},         {u"0080", -32768},
      {u"3412", 0x1234},    {u"FFFFFF", -1},      {u"000080", -8388608}, {u"785634", 0x345678},
      {u"78563412", 0x12345678}, {u"00000080", INT32_MIN}, {u"", 0},
      {u"ABC", std::nullopt}, {u"1", std::nullopt}, {u"1234567", std::nullopt},
      {u"FFFFFFFF9", -1},   // the ninth character is not used
  };
  // s_to_dd sign-extends from the field's own width: "0080" has bit 15 set and gives -32768. Odd
  // lengths of seven or fewer characters give nullopt.
  for (const auto& c : cases) EXPECT_EQ(s_to_dd(c.hex), c.value) << QString::fromUtf16(c.hex).toStdString();
}

}  // namespace
}  // namespace fendral
