#pragma once
// The number texts every procedure shares: how a box's text becomes a number,
// and how a number becomes the text the window and the reports show.
//
// Reading: a number is blanks (space or tab), an optional "+" or "-", decimal
// digits with an optional "." fraction, and an optional exponent ("e" or "E",
// an optional sign, at least one digit). Only "." separates a fraction; there
// are no group separators and no hexadecimal prefixes.
//
// Writing: the decimal text never has an exponent or a group separator.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>

namespace fendral {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Independent of the floating-point environment's rounding mode.
double roundHalfEven(double v);

// The number the text begins with after any blanks; 0 when it begins with none
// ("12ab" -> 12, "-1" -> -1, "1.5e3x" -> 1500, "" -> 0, "e5" -> 0). A text beyond the
// range of a double gives an infinity of its sign; -0 gives 0.
double leadingNumber(QStringView text);

// A value rounded to a 32-bit signed integer, halves to even; nothing when the
// rounded value does not fit (or is not a number), so a caller can refuse it.
std::optional<std::int32_t> wholeNumber(double v);
// The whole number of a text's leading number.
std::optional<std::int32_t> wholeNumber(QStringView text);

// The whole text read as one number, blanks around it allowed; nothing for an
// empty text, trailing characters, or a value beyond the range of a double.
std::optional<double> strictNumber(QStringView text);

// Longest decimal text: a sign, "0.", 323 zeros and 15 digits of the smallest double.
inline constexpr int kDecimalCharsMax = 352;

// The decimal text of a number as ASCII, without allocation (the reports write
// millions of them). See decimalText for the form.
struct DecimalChars {
  char data[kDecimalCharsMax];
  int size = 0;
  std::string_view view() const { return {data, static_cast<std::size_t>(size)}; }
};

// Decimal text: "-" before a negative number, no blank. A whole number appears
// with all its digits ("1953525120", "100000000000000000000"); a fraction is
// rounded to 15 significant digits, trailing zeros dropped, and written with
// "0" before the point when below 1 ("2048.001953125", "0.5", "-0.25").
// -0 gives "0"; not-a-number and infinities give "nan", "inf" and "-inf".
DecimalChars decimalChars(double v);
QString decimalText(double v);
// A single-precision number as the shortest decimal text that reads back as
// the same single-precision number, without exponent: 0.5f -> "0.5",
// 1/3 -> "0.33333334", 2^-20 -> "0.00000095367432".
QString singleText(float v);
// The decimal text with one blank in front when the number is not negative: 5 -> " 5", -1 -> "-1".
QString spacedDecimalText(double v);

// Digit k of a text (k counted from 1): the value of the k-th character when it
// is a decimal digit, else 0; 0 also when the text is shorter than k.
int digitAt(QStringView text, int k);

// The capacity pattern "#.#0": two decimal places rounded half away from zero
// on the exact value, no digit before the point below 1 (0.5 -> ".50", 1 -> "1.00",
// 931.5 -> "931.50").
QString capacityText(double v);

// The list pattern "00000000000000": the strict number of the text rounded half
// away from zero, its digits padded with leading zeros to at least 14 ("-" in
// front of a negative number); a text that is no number comes back unchanged.
QString zeroPadded14(QStringView text);

}  // namespace fendral
