/*
 * Converts digit texts between hexadecimal, binary and decimal. The little-endian readers s_to_d
 * and s_to_dd reverse a field's byte pairs with reversedBytePieces and then read it big-endian
 * through H_To_D, which saturates instead of overflowing; d_to_s goes the other way through D_To_B
 * and B_To_H. The three Bin overloads share one template that writes a value's bits from the low
 * end.
 */
#include "sources/digit_conversions.h"

#include <limits>
#include <string>

#include "sources/number_texts.h"

namespace fendral {

namespace {

int hexDigitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// The two-character pieces at characters 7, 5, 3 and 1 (from 1) joined in that
// order: the byte order of a little-endian field of up to 4 bytes reversed.
QString reversedBytePieces(QStringView hex) {
  QString joined;
  // Pieces are taken from character 7 back to 1, so "785634" gives "345678"; a piece cut by the
  // text's end keeps what is there.
  for (qsizetype start = 6; start >= 0; start -= 2)
    if (start < hex.size()) joined += hex.mid(start, 2);
  return joined;
}

template <typename Int>
QString binDigits(Int v, int width) {
  QString text(width, QLatin1Char('0'));
  // Only the low width bits are written: int16 -2 gives fifteen 1s, then a 0.
  const auto bits = static_cast<std::uint32_t>(v);  // two's complement for the signed widths
  for (int i = 0; i < width; ++i)
    if (bits >> i & 1u) text[width - 1 - i] = QLatin1Char('1');
  return text;
}

}  // namespace

std::int64_t s_to_d(QStringView hex) { return H_To_D(reversedBytePieces(hex)); }

std::int64_t H_To_D(QStringView hex) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::uint64_t value = 0;
  for (QChar c : hex) {
    const int digit = hexDigitValue(c);
    // Checked before each digit: 2^59 - 1 is the largest value any digit can follow, so
    // "7FFFFFFFFFFFFFFF" ends exactly at the largest int64 while "8000000000000000" saturates at
    // its last digit.
    if (value > (kMax - 15) / 16) return static_cast<std::int64_t>(kMax);
    value = value * 16 + (digit < 0 ? 0 : digit);
  }
  return static_cast<std::int64_t>(value);
}

QString Bin(std::uint8_t v) { return binDigits(v, 8); }
QString Bin(std::int16_t v) { return binDigits(v, 16); }
QString Bin(std::int32_t v) { return binDigits(v, 32); }

QString BinToDecStr(QStringView bin) {
  std::string d = "0";
  for (QChar c : bin) {
    d.insert(d.begin(), '0');  // room for a carry
    std::string t = "0";
    // Each digit is doubled: "7" becomes "07", 7 reaches 5 so the 0 ahead of it becomes 1, and (7
    // % 5) * 2 appends 4, giving "14".
    for (std::size_t k = 1; k < d.size(); ++k) {
      const int x = d[k] - '0';
      if (x >= 5) ++t.back();  // even before, so it never carries on
      t += static_cast<char>('0' + (x % 5) * 2);
    }
    if (t.front() == '0') t.erase(0, 1);
    d = t;
    if (c == QLatin1Char('1')) ++d.back();
  }
  return QString::fromLatin1(d.data(), static_cast<qsizetype>(d.size()));
}

QString s_ascii_trans(QStringView text) {
  QString out;
  for (QChar c : text.toString().toUpper()) {
    const int n = c.unicode() - 64;
    if (n < 10) out += QLatin1Char('0');
    out += decimalText(n);
  }
  return out;
}

QString ConvNum(std::uint8_t v) {
  return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString B_To_H(QStringView bin) {
  QString padded = bin.toString();
  while (padded.size() % 4 != 0) padded.prepend(QLatin1Char('0'));
  QString hex;
  for (qsizetype g = 0; g < padded.size(); g += 4) {
    int value = 0;
    bool binary = true;
    for (qsizetype k = g; k < g + 4; ++k) {
      const QChar c = padded[k];
      binary = binary && (c == QLatin1Char('0') || c == QLatin1Char('1'));
      value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
    }
    if (binary) hex += QString::number(value, 16).toUpper();
  }
  return hex;
}

QString D_To_B(std::int32_t v) {
  QString text;
  do {
    text.prepend(decimalText(v % 2));  // -1 for a negative odd value
    // Division truncates toward zero, so a negative value also ends at 0: -3 writes "-1-1".
    v /= 2;
  } while (v != 0);
  return text;
}

std::optional<std::int32_t> B_To_D(QStringView bin) {
  std::int64_t value = 0;
  for (QChar c : bin) {
    value = value * 2 + digitAt(QStringView(&c, 1), 1);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

QString H_To_B(QStringView hex) {
  QString bin;
  for (QChar c : hex) {
    const int digit = hexDigitValue(c);
    if (digit >= 0) bin += QString::number(digit, 2).rightJustified(4, QLatin1Char('0'));
  }
  // The zeros each digit was padded with are dropped too: "0F" gives "1111".
  const qsizetype firstOne = bin.indexOf(QLatin1Char('1'));
  return firstOne < 0 ? QString() : bin.mid(firstOne);
}

QString d_to_name(std::int32_t v, const std::function<void()>& yield) {
  // The absolute value is taken as a double, where -2147483648 has a positive counterpart.
  const QString digits = decimalText(std::abs(static_cast<double>(v)));
  QString name;
  for (QChar c : digits) {
    name += QString::number(c.unicode(), 16);
    if (yield) yield();
  }
  while (name.size() < 16) name += QLatin1String("20");
  // v = 42 gives "3432" and six "20"; ten digits give 20 characters, of which only the first eight
  // digits' codes remain.
  return name.left(16);
}

QString d_to_s(std::int32_t v) {
  // 305419896 (0x12345678) gives "12345678", reversed to "78563412".
  const QString hex = B_To_H(D_To_B(v)).rightJustified(8, QLatin1Char('0'));
  return reversedBytePieces(hex);
}

std::optional<std::int32_t> s_to_dd(QStringView hex) {
  QString field = reversedBytePieces(hex);
  if (field.size() % 2 != 0) return std::nullopt;
  if (field.isEmpty()) return 0;
  // A 1- or 3-byte field gets a zero byte below it, so its top byte carries the sign; dividing by
  // 256 takes that byte off again: "FF" reads as "FF00", int16 -256, then -1.
  const bool partial = field.size() == 2 || field.size() == 6;
  if (partial) field += QLatin1String("00");
  const auto bits = static_cast<std::uint32_t>(H_To_D(field));
  const std::int32_t value = field.size() == 4 ? static_cast<std::int16_t>(bits) : static_cast<std::int32_t>(bits);
  return partial ? value / 256 : value;
}

}  // namespace fendral
