#pragma once
// The one text scrambler: every UTF-16 unit XORed with the key pair (high key in
// the high byte, low key in the low byte). The same call scrambles and unscrambles.
#include <QString>
#include <QStringView>

#include <cstdint>

namespace fendral {

// One unit under a key pair. Only the low 8 bits of the high key take part, so a
// unit stays one unit and the scrambler stays its own inverse for any key.
constexpr char16_t xorUnit(char16_t unit, std::uint8_t low, std::int16_t high) {
  return static_cast<char16_t>(unit ^ ((static_cast<unsigned>(high) & 0xFFu) << 8 | low));
}

QString s_xor_trans(QStringView text, std::uint8_t low, std::int16_t high);
// The same, appended to out (no temporary text).
void appendXorTrans(QString& out, QStringView text, std::uint8_t low, std::int16_t high);

}  // namespace fendral
