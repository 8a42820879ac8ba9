#pragma once
// Conversions between hexadecimal, binary and decimal digit texts. The first
// four serve the running program; the rest are reached by nothing and keep the
// behaviour the window has always had.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace fendral {

// A little-endian field of up to 4 bytes in hexadecimal text ("78563412" ->
// 0x12345678). Characters beyond the eighth are ignored. The result is the field's
// unsigned value, so a 4-byte field of 2^31 or more (the total sectors of a large
// FAT32 volume) comes out right instead of wrapping negative.
std::int64_t s_to_d(QStringView hex);

// Big-endian hexadecimal text as a number; "a" to "f" count like "A" to "F", any
// other character counts 0 but keeps its place ("1G" -> 16), "" -> 0. A value of
// 2^63 or more (16 significant digits and up) saturates at the largest int64.
std::int64_t H_To_D(QStringView hex);

// Binary digits of a value, most significant first, leading zeros kept: 8 digits
// for an 8-bit unsigned value, 16 for a 16-bit and 32 for a 32-bit signed one
// (two's complement). A value of any other type gives the empty text.
QString Bin(std::uint8_t v);
QString Bin(std::int16_t v);
QString Bin(std::int32_t v);
template <typename T>
QString Bin(const T&) { return {}; }

// Exact decimal digits of a binary text of any length, by decimal doubling;
// characters other than "1" count 0 ("1x1" -> "5"), "" -> "0".
QString BinToDecStr(QStringView bin);

// ---- Reached by nothing in the program. ----

// Upper case, then each character as the decimal text of its code minus 64, "0" in
// front when below 10: "A" -> "01", "Z" -> "26" ("1" -> "0-15").
QString s_ascii_trans(QStringView text);
// Two upper-case hexadecimal digits.
QString ConvNum(std::uint8_t v);
// Binary text to hexadecimal, left-padded with "0" to whole groups of four; a
// group holding anything but "0" and "1" gives nothing.
QString B_To_H(QStringView bin);
// Remainders of repeated halving (truncated), most significant first; "0" for 0.
// A negative value writes each remainder -1 as "-1".
QString D_To_B(std::int32_t v);
// value = value * 2 + the character's digit value (0 for a non-digit); nothing
// when the value reaches 2^31.
std::optional<std::int32_t> B_To_D(QStringView bin);
// Each hexadecimal digit as four binary digits, others dropped, then leading
// zeros removed: a text of zeros gives the empty text.
QString H_To_B(QStringView hex);
// The digits of |v| as the hexadecimal codes of their characters ("30" to "39"),
// padded with "20" or cut to 16 characters; yield runs after each digit.
QString d_to_name(std::int32_t v, const std::function<void()>& yield = {});
// A value of 0 and above as a little-endian 4-byte field in hexadecimal.
QString d_to_s(std::int32_t v);
// A little-endian field of 1 to 4 bytes read sign-extended; "" -> 0. A text whose
// used part (the first 8 characters) has an odd length holds no whole field: nothing.
std::optional<std::int32_t> s_to_dd(QStringView hex);

}  // namespace fendral
