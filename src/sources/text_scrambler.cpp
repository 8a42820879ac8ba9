/*
 * Applies xorUnit to each UTF-16 unit of a text, either into a new string or appended to an
 * existing one; s_xor_trans is appendXorTrans called on an empty string.
 */
#include "sources/text_scrambler.h"

namespace fendral {

QString s_xor_trans(QStringView text, std::uint8_t low, std::int16_t high) {
  QString out;
  appendXorTrans(out, text, low, high);
  return out;
}

void appendXorTrans(QString& out, QStringView text, std::uint8_t low, std::int16_t high) {
  const qsizetype start = out.size();
  out.resize(start + text.size());
  char16_t* units = reinterpret_cast<char16_t*>(out.data()) + start;
  for (qsizetype i = 0; i < text.size(); ++i) units[i] = xorUnit(text[i].unicode(), low, high);
}

}  // namespace fendral
