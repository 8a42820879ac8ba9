#pragma once
// A text the program keeps enciphered: the plain text is written in the code,
// the compiler stores only its scrambled form (the constructor runs at compile
// time), and plain() deciphers it at run time with s_xor_trans.
//   constexpr StoredText kHead{u"Morvath", 0x5A, 0x4E};
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

#include "sources/text_scrambler.h"

namespace fendral {

template <std::size_t N>
class StoredText {
 public:
  // The high key is checked at compile time: a pair outside 0 to 255 does not compile.
  consteval StoredText(const char16_t (&plain)[N], std::uint8_t low, std::int16_t high)
      : low_(low), high_(high) {
    if (high < 0 || high > 255) throw "high key outside 0 to 255";
    for (std::size_t i = 0; i + 1 < N; ++i) cipher_[i] = xorUnit(plain[i], low, high);
  }

  QString plain() const { return s_xor_trans(cipher(), low_, high_); }
  QStringView cipher() const { return QStringView(cipher_.data(), static_cast<qsizetype>(N - 1)); }
  std::uint8_t low() const { return low_; }
  std::int16_t high() const { return high_; }

 private:
  std::array<char16_t, N - 1> cipher_{};
  std::uint8_t low_;
  std::int16_t high_;
};

}  // namespace fendral
