/*
 * Turns bytes into upper-case hexadecimal text by copying each byte's two digits from a table
 * built at compile time, so the loop does no shifting or digit lookup per byte.
 */
#include "sources/sector_hex.h"

#include <array>

namespace fendral {

namespace {

// Both digits of every byte value, ready to copy.
struct DigitPairs {
  std::array<std::array<char16_t, 2>, 256> pair;
  constexpr DigitPairs() : pair() {
    constexpr char16_t digits[] = u"0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) pair[b] = {digits[b >> 4], digits[b & 15]};
  }
};
constexpr DigitPairs kDigitPairs;

}  // namespace

QString sectorHex(std::span<const std::uint8_t> bytes) {
  // The text is sized up front at two UTF-16 units per byte and left uninitialized, because the
  // loop writes every unit; an empty span gives an empty text.
  QString text(static_cast<qsizetype>(bytes.size() * 2), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (std::uint8_t b : bytes) {
    *out++ = kDigitPairs.pair[b][0];
    *out++ = kDigitPairs.pair[b][1];
  }
  return text;
}

}  // namespace fendral
