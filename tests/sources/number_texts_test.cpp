/*
 * Checks the helpers that turn texts into numbers and numbers into texts: a lenient reader that
 * takes whatever number a text starts with, a strict one that takes the whole text or nothing,
 * rounding to nearest even and to a 32-bit integer, and writers that give plain decimals with no
 * exponent. Each test walks a table of inputs and expected results, and the writers' output is
 * also read back to confirm it gives the same value.
 */
#include "sources/number_texts.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace fendral {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberTexts, LeadingNumber) {
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"", 0},          {u"   ", 0},        {u"12ab", 12},       {u"-1", -1},         {u"  42", 42},
      {u"\t7", 7},       {u"+5", 5},         {u"3.75x", 3.75},    {u".5", 0.5},        {u"5.", 5},
      {u"-.25", -0.25},  {u"1e3", 1000},     {u"1.5E-2", 0.015},  {u"12e", 12},        {u"12e+", 12},
      {u"e5", 0},        {u"-", 0},          {u".", 0},           {u"abc", 0},         {u"1 2", 1},
      {u"00", 0},        {u"1,5", 1},        {u"1953525120", 1953525120},              {u"x12", 0},
      {u"1e400", kInf},  {u"-1e400", -kInf}, {u"1e-400", 0},      {u"0e99999999999", 0},
      {u"123456789012345678901234567890", 1.2345678901234568e29},
      {u"0.000000000000000000000000000000001e340", 1e307},
  };
  // Leading blanks are skipped; a lone sign, point or exponent letter reads as 0, "12e+" stops
  // before the e, overflow gives infinity and underflow 0, and the last case shows scale and
  // exponent are combined before overflow: 1e-33 times 1e340 is 1e307.
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(leadingNumber(text), c.value) << text.toStdString();
  }
  // "-0" gives positive zero, never a negative sign.
  EXPECT_FALSE(std::signbit(leadingNumber(u"-0"))) << "-0 reads as 0";
}

// Ties go to the even neighbour (2.5 to 2, -3.5 to -4) under each of the four rounding modes;
// 4503599627370497 is above 2^52, where every double is whole, so it comes back unchanged.
TEST(NumberTexts, RoundHalfEvenIgnoresTheRoundingMode) {
  const struct {
    double v, rounded;
  } cases[] = {{0.5, 0},   {1.5, 2},     {2.5, 2},   {-0.5, 0},        {-2.5, -2}, {-3.5, -4},
               {2.4999, 2}, {2.5001, 3}, {1e300, 1e300}, {4503599627370497.0, 4503599627370497.0}};
  const int mode = std::fegetround();
  for (int m : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(m);
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.v), c.rounded) << c.v << " mode " << m;
  }
  // Restores the saved mode so later tests run under the usual rounding.
  std::fesetround(mode);
  EXPECT_TRUE(std::isnan(roundHalfEven(kNaN)));
}

// Rounding half to even comes before the int32 range check, so 2147483647.5 becomes 2147483648 and
// gives nullopt while -2147483648.5 becomes -2147483648, which fits.
TEST(NumberTexts, WholeNumberTellsWhenItDoesNotFit) {
  const struct {
    double v;
    std::optional<std::int32_t> whole;
  } cases[] = {{0.5, 0},
               {1.5, 2},
               {-1.5, -2},
               {2147483647.4, 2147483647},
               {2147483647.5, std::nullopt},
               {-2147483648.5, -2147483648},
               {-2147483649.0, std::nullopt},
               {3e9, std::nullopt},
               {kNaN, std::nullopt},
               {kInf, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.v), c.whole) << c.v;
  // A text is read as leadingNumber reads it: " 12.5ab" is 12.5, rounding to 12, and an empty text
  // is 0.
  EXPECT_EQ(wholeNumber(u"-1"), -1);
  EXPECT_EQ(wholeNumber(u" 12.5ab"), 12);
  EXPECT_EQ(wholeNumber(u""), 0);
  EXPECT_EQ(wholeNumber(u"3000000000"), std::nullopt);
  EXPECT_EQ(wholeNumber(u"1e999"), std::nullopt);
}

// Blanks and tabs around the number are allowed; any other leftover, an empty text, hex, a
// thousands comma or overflow gives nullopt, while underflow gives 0.
TEST(NumberTexts, StrictNumberReadsTheWholeText) {
  const struct {
    const char16_t* text;
    std::optional<double> value;
  } cases[] = {{u"0", 0},           {u" 1 ", 1},           {u"261353470", 261353470}, {u"-5.5", -5.5},
               {u"1e3", 1000},      {u"\t2\t", 2},         {u"", std::nullopt},       {u"  ", std::nullopt},
               {u"12ab", std::nullopt}, {u"1 2", std::nullopt}, {u".", std::nullopt},  {u"+", std::nullopt},
               {u"1e400", std::nullopt}, {u"1e-400", 0},   {u"0x10", std::nullopt},   {u"1,000", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(strictNumber(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

// No exponent is ever used and whole values print every digit (2^64 in full), while a fraction
// keeps at most 15 significant digits: 1/3 gives 0.333333333333333 and 0.9999999999999999 gives 1.
TEST(NumberTexts, DecimalText) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {5, "5"},
      {-1, "-1"},
      {1953525120, "1953525120"},
      {123456789012345, "123456789012345"},
      {-9223372036854775808.0, "-9223372036854775808"},
      {18446744073709551616.0, "18446744073709551616"},
      {1e20, "100000000000000000000"},
      {2048.001953125, "2048.001953125"},
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {1e-5, "0.00001"},
      {0.9999999999999999, "1"},
      {1000000000000000.5, "1000000000000000"},
      {123.456, "123.456"},
      {kNaN, "nan"},
      {kInf, "inf"},
      {-kInf, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decimalText(c.v), QLatin1String(c.text)) << c.text;
    // decimalChars must give exactly the same characters.
    EXPECT_EQ(decimalChars(c.v).view(), c.text);
  }
  // The smallest subnormal is written out in full within kDecimalCharsMax and reads back exactly;
  // the most negative finite double takes 310 characters, a sign and 309 digits.
  const QString tiny = decimalText(std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(tiny.startsWith(QLatin1String("0.000"))) << "no exponent even for the smallest double";
  EXPECT_LE(decimalText(-std::numeric_limits<double>::denorm_min()).size(), kDecimalCharsMax);
  EXPECT_EQ(leadingNumber(tiny), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(decimalText(-std::numeric_limits<double>::max()).size(), 310);
}

TEST(NumberTexts, DecimalTextReadsBack) {
  for (double v : {0.5, 2048.001953125, -7.25, 1953525120.0, 1e-7, 99999999999.0, 4294967295.0})
    EXPECT_EQ(strictNumber(decimalText(v)), v) << v;
}

// The progress fraction of the listers: as many digits as the single-precision value needs.
TEST(NumberTexts, SingleText) {
  // Only as many digits as the float needs to read back the same: 1/3 needs 0.33333334.
  EXPECT_EQ(singleText(0.5f), QLatin1String("0.5"));
  EXPECT_EQ(singleText(0.0f), QLatin1String("0"));
  EXPECT_EQ(singleText(1.0f / 3.0f), QLatin1String("0.33333334"));
  EXPECT_EQ(singleText(static_cast<float>(8.0 / 2097152.0)), QLatin1String("0.0000038146973"));
  EXPECT_EQ(singleText(std::numeric_limits<float>::denorm_min()).size(), 47);
  for (float v : {0.999999f, 1e-30f, 3.4e38f, -0.25f})
    EXPECT_EQ(static_cast<float>(strictNumber(singleText(v)).value_or(-1)), v) << v;
}

// A non-negative number gets a leading space where a negative one has its minus sign.
TEST(NumberTexts, SpacedDecimalText) {
  EXPECT_EQ(spacedDecimalText(5), QLatin1String(" 5"));
  EXPECT_EQ(spacedDecimalText(0), QLatin1String(" 0"));
  EXPECT_EQ(spacedDecimalText(-1), QLatin1String("-1"));
  EXPECT_EQ(spacedDecimalText(20013), QLatin1String(" 20013"));
  EXPECT_EQ(spacedDecimalText(0.5), QLatin1String(" 0.5"));
}

// Positions count from 1; position 0, a position past the end, a non-digit and a full-width digit
// all give 0.
TEST(NumberTexts, DigitK) {
  const struct {
    const char16_t* text;
    int k, digit;
  } cases[] = {{u"12a4", 1, 1}, {u"12a4", 3, 0}, {u"12a4", 4, 4}, {u"12a4", 5, 0},
               {u"12a4", 0, 0}, {u"", 1, 0},     {u"１", 1, 0},   {u"09", 2, 9}};
  for (const auto& c : cases) EXPECT_EQ(digitAt(c.text, c.k), c.digit) << c.k;
}

// Two decimals, with the zero before the point dropped: 0.5 gives ".50", 0.999 rounds to "1.00",
// and -0.001 rounds to ".00" without a minus sign.
TEST(NumberTexts, CapacityPattern) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{0.5, ".50"},     {1, "1.00"},           {0, ".00"},       {0.125, ".13"},  {0.124, ".12"},
               {0.995, ".99"},   {0.999, "1.00"},       {9.995, "9.99"},  {99.995, "100.00"},
               {1953525168 / 2097152.0, "931.51"},      {-0.5, "-.50"},   {-0.001, ".00"}, {1e6, "1000000.00"}};
  for (const auto& c : cases) EXPECT_EQ(capacityText(c.v), QLatin1String(c.text)) << c.v;
}

// The text is read as a number, rounded (2.5 gives 3) and padded to 14 digits after any minus
// sign; empty text or text that is not wholly a number comes back as it is, and a 15-digit number
// is left unpadded.
TEST(NumberTexts, FourteenDigitPadding) {
  const struct {
    const char16_t* text;
    const char16_t* padded;
  } cases[] = {{u"5", u"00000000000005"},   {u" 123 ", u"00000000000123"},  {u"abc", u"abc"},
               {u"", u""},                  {u"-7", u"-00000000000007"},    {u"2.5", u"00000000000003"},
               {u"1e3", u"00000000001000"}, {u"123456789012345", u"123456789012345"}, {u"12ab", u"12ab"}};
  for (const auto& c : cases) EXPECT_EQ(zeroPadded14(c.text), QString::fromUtf16(c.padded));
}

}  // namespace
}  // namespace fendral
