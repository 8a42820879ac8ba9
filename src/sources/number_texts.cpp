/*
 * Turns box texts into doubles and doubles into decimal texts without an exponent. scanNumber
 * copies a number's characters into an ASCII string for std::from_chars, recording where the
 * number ended and whether it overflowed or underflowed. leadingNumber, wholeNumber and
 * strictNumber build on that scan, with skipBlanks before and after it. decimalChars writes into a
 * fixed buffer, choosing an integer conversion, a fixed conversion or writeFraction, and
 * decimalText, spacedDecimalText and zeroPadded14 wrap it. capacityText rounds on the full exact
 * expansion instead.
 */
#include "sources/number_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace fendral {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// For a number text that a double cannot hold: whether it is too large (rather
// than too small), from the decimal order of its first significant digit.
bool overflows(const std::string& ascii) {
  const std::size_t e = ascii.find('e');
  const std::string mantissa = ascii.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string::npos) return false;
  // Order is the decimal exponent of the first nonzero digit: in "123.4e5" the point is at 3 and
  // the first digit at 0, so the order is 2, plus 5 gives 7, which is too large. "0.00012" gives
  // -4.
  long long order = first < point ? static_cast<long long>(point - first) - 1
                                  : -static_cast<long long>(first - point);
  if (e != std::string::npos) {
    const bool negative = ascii[e + 1] == '-';
    long long exp10 = 0;
    for (std::size_t k = e + 1 + (negative ? 1 : 0); k < ascii.size(); ++k)
      exp10 = std::min(exp10 * 10 + (ascii[k] - '0'), 1'000'000'000LL);
    order += negative ? -exp10 : exp10;
  }
  // Underflow only happens at negative orders, so an out-of-range value with an order of 0 or more
  // must be too large.
  return order >= 0;
}

struct NumberScan {
  double value = 0;
  qsizetype end = 0;   // first character after the number
  bool found = false;  // at least one mantissa digit
  bool outOfRange = false;
};

// Reads the number that starts exactly at pos (no blanks skipped).
NumberScan scanNumber(QStringView t, qsizetype pos) {
  NumberScan scan;
  std::string ascii;  // the number in the form from_chars reads
  qsizetype i = pos;
  // A "+" is dropped because from_chars does not accept a leading plus.
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    if (t[i] == QLatin1Char('-')) ascii += '-';
    ++i;
  }
  const qsizetype intStart = i;
  while (i < t.size() && isDigit(t[i])) ascii += char(t[i++].unicode());
  qsizetype intDigits = i - intStart;
  qsizetype fracDigits = 0;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    std::string frac;
    qsizetype j = i + 1;
    while (j < t.size() && isDigit(t[j])) frac += char(t[j++].unicode());
    fracDigits = j - i - 1;
    // A lone "." with no digits on either side is not consumed. "5." consumes the point but passes
    // only "5". ".5" is passed as "0.5".
    if (intDigits + fracDigits > 0) {
      if (intDigits == 0) ascii += '0';
      if (fracDigits > 0) ascii += '.' + frac;
      i = j;
    }
  }
  // With no mantissa digits, found stays false and end stays 0.
  if (intDigits + fracDigits == 0) return scan;
  scan.found = true;
  if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    qsizetype j = i + 1;
    std::string exponent = "e";
    if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-'))) {
      if (t[j] == QLatin1Char('-')) exponent += '-';
      ++j;
    }
    const qsizetype expStart = j;
    while (j < t.size() && isDigit(t[j])) exponent += char(t[j++].unicode());
    if (j > expStart) {  // "12e" or "12e+" ends before the "e"
      ascii += exponent;
      i = j;
    }
  }
  scan.end = i;
  const char* first = ascii.data();
  const auto [ptr, ec] = std::from_chars(first, first + ascii.size(), scan.value);
  // from_chars leaves the value unset when it is out of range, so an infinity or a zero of the
  // text's sign is set here.
  if (ec == std::errc::result_out_of_range) {
    scan.outOfRange = true;
    const double magnitude = overflows(ascii) ? std::numeric_limits<double>::infinity() : 0.0;
    scan.value = ascii[0] == '-' ? -magnitude : magnitude;
  }
  // Comparing -0 with 0 is true, so assigning 0 here turns -0 into +0.
  if (scan.value == 0) scan.value = 0;  // no -0
  return scan;
}

qsizetype skipBlanks(QStringView t, qsizetype i) {
  while (i < t.size() && isBlank(t[i])) ++i;
  return i;
}

char* copyText(char* out, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return out + n;
}

// A value with a fraction: 15 significant digits, trailing zeros dropped, no exponent.
char* writeFraction(double v, char* out) {
  char sci[32];
  // Fourteen digits after the point give 15 significant digits. For example, 2048.001953125 gives
  // "2.04800195312500e+03".
  const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14);
  const char* p = sci;
  if (*p == '-') *out++ = *p++;
  char digits[15];
  int n = 0;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int exp10 = 0;
  // The "+" of the exponent is skipped because from_chars does not read it.
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exp10);
  while (n > 1 && digits[n - 1] == '0') --n;
  // In the example, exp10 is 3, so before is 4 and the result is "2048.001953125".
  const int before = exp10 + 1;  // digits before the point
  if (before <= 0) {
    *out++ = '0';
    *out++ = '.';
    for (int k = 0; k < -before; ++k) *out++ = '0';
    for (int k = 0; k < n; ++k) *out++ = digits[k];
  } else if (before >= n) {
    for (int k = 0; k < n; ++k) *out++ = digits[k];
    for (int k = n; k < before; ++k) *out++ = '0';
  } else {
    for (int k = 0; k < before; ++k) *out++ = digits[k];
    *out++ = '.';
    for (int k = before; k < n; ++k) *out++ = digits[k];
  }
  return out;
}

}  // namespace

double roundHalfEven(double v) {
  // At 2^52 and above every double is already whole.
  if (!std::isfinite(v) || std::fabs(v) >= 4503599627370496.0) return v;  // 2^52: already whole
  const double floor = std::floor(v);
  const double rest = v - floor;  // exact below 2^52
  if (rest > 0.5) return floor + 1;
  if (rest < 0.5) return floor;
  // A tie goes to the even neighbour. For -2.5 the floor is -3 and fmod gives -1, so the result is
  // -2. For an even floor, fmod gives 0 or -0, and both compare equal to 0.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

double leadingNumber(QStringView text) {
  const NumberScan scan = scanNumber(text, skipBlanks(text, 0));
  return scan.found ? scan.value : 0.0;
}

std::optional<std::int32_t> wholeNumber(double v) {
  const double r = roundHalfEven(v);
  // The negated range test also rejects a NaN.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::optional<std::int32_t> wholeNumber(QStringView text) { return wholeNumber(leadingNumber(text)); }

std::optional<double> strictNumber(QStringView text) {
  const NumberScan scan = scanNumber(text, skipBlanks(text, 0));
  // An underflow to zero is accepted as 0; only an infinite result is refused.
  if (!scan.found || (scan.outOfRange && std::isinf(scan.value))) return std::nullopt;
  // Blanks after the number are allowed, but anything else is refused.
  if (skipBlanks(text, scan.end) != text.size()) return std::nullopt;
  return scan.value;
}

DecimalChars decimalChars(double v) {
  DecimalChars out;
  char* const begin = out.data;
  char* const end = out.data + kDecimalCharsMax;
  char* p = begin;
  if (std::isnan(v)) {
    p = copyText(p, "nan");
  } else if (std::isinf(v)) {
    p = copyText(p, v < 0 ? "-inf" : "inf");
  } else if (v == 0) {
    *p++ = '0';
  } else if (v == std::trunc(v)) {
    // Both bounds are strict: 2^63 would overflow int64. Larger whole values take the fixed
    // conversion.
    if (v > -9223372036854775808.0 && v < 9223372036854775808.0)  // the common case: a cheap integer
      p = std::to_chars(p, end, static_cast<std::int64_t>(v)).ptr;
    else
      p = std::to_chars(p, end, v, std::chars_format::fixed, 0).ptr;  // exact digits
  } else {
    p = writeFraction(v, p);
  }
  out.size = static_cast<int>(p - begin);
  return out;
}

QString decimalText(double v) {
  const DecimalChars d = decimalChars(v);
  return QString::fromLatin1(d.data, d.size);
}

QString singleText(float v) {
  // Fixed notation of the smallest single-precision number takes some 60 characters.
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  // A conversion error gives an empty text.
  return error == std::errc() ? QString::fromLatin1(text, end - text) : QString();
}

QString spacedDecimalText(double v) {
  const DecimalChars d = decimalChars(v);
  QString text;
  text.reserve(d.size + 1);
  // The negated test also puts the blank before "nan".
  if (!(v < 0)) text += QLatin1Char(' ');
  text += QLatin1String(d.data, d.size);
  return text;
}

int digitAt(QStringView text, int k) {
  // k counts from 1, so 0 and any k past the end give 0.
  if (k < 1 || k > text.size()) return 0;
  const QChar c = text[k - 1];
  return isDigit(c) ? c.unicode() - '0' : 0;
}

QString capacityText(double v) {
  if (!std::isfinite(v)) return decimalText(v);
  // 1,100 places hold every double's exact decimal expansion, so the half is seen exactly.
  static constexpr int kExactPlaces = 1100;
  // The 320 characters leave room for the integer digits of the largest double, which has 309.
  std::string exact(320 + kExactPlaces, '\0');
  const auto r = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(v),
                               std::chars_format::fixed, kExactPlaces);
  exact.resize(r.ptr - exact.data());
  const std::size_t point = exact.find('.');
  std::string kept = exact.substr(0, point) + exact.substr(point + 1, 2);  // hundredths
  // The third decimal of the exact magnitude decides, so halves round away from zero. For 0.999,
  // "099" carries to "100", which gives "1.00".
  if (exact[point + 3] >= '5') {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[k] == '9') kept[k--] = '0';
    if (k >= 0) ++kept[k]; else kept.insert(kept.begin(), '1');
  }
  std::string whole = kept.substr(0, kept.size() - 2);
  // Leading zeros are stripped, so a value below 1 has no digit before the point.
  whole.erase(0, whole.find_first_not_of('0'));
  // A value that rounds to ".00", such as -0.001, gets no minus sign.
  const bool zero = whole.empty() && kept.substr(kept.size() - 2) == "00";
  QString text;
  if (v < 0 && !zero) text += QLatin1Char('-');
  text += QLatin1String(whole.data(), static_cast<qsizetype>(whole.size()));
  text += QLatin1Char('.');
  text += QLatin1String(kept.data() + kept.size() - 2, 2);
  return text;
}

QString zeroPadded14(QStringView text) {
  const std::optional<double> number = strictNumber(text);
  if (!number) return text.toString();
  const double rounded = std::round(*number);  // halves away from zero, as the pattern does
  const DecimalChars digits = decimalChars(std::fabs(rounded));
  QString padded;
  if (rounded < 0) padded += QLatin1Char('-');
  // Only the digits are padded, after the sign: -5 becomes "-00000000000005".
  if (digits.size < 14) padded += QString(14 - digits.size, QLatin1Char('0'));
  padded += QLatin1String(digits.data, digits.size);
  return padded;
}

}  // namespace fendral
