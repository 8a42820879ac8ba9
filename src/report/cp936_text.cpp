#include "report/cp936_text.h"

namespace fendral {

Cp936Text::Cp936Text() : encoder_("GBK") {}

void Cp936Text::print(QStringView text) { put(text, true); }

void Cp936Text::append(QStringView text) { put(text, false); }

void Cp936Text::put(QStringView text, bool lineEnd) {
  // The encoder would hold high surrogates at the end of the text back for the
  // next call and write them after this print's CR LF, or never; each piece is
  // converted on its own, so every one of them is an unpaired unit here.
  qsizetype unpairedAtEnd = 0;
  while (unpairedAtEnd < text.size() && text[text.size() - 1 - unpairedAtEnd].isHighSurrogate()) ++unpairedAtEnd;
  text.chop(unpairedAtEnd);
  const qsizetype at = bytes_.size();
  const qsizetype room = encoder_.requiredSpace(text.size()) + unpairedAtEnd + 2;
  if (bytes_.capacity() < at + room) bytes_.reserve(std::max(2 * bytes_.capacity(), at + room));
  bytes_.resize(at + room);
  char* end = encoder_.appendToBuffer(bytes_.data() + at, text);
  for (qsizetype k = 0; k < unpairedAtEnd; ++k) *end++ = '?';
  if (lineEnd) {
    *end++ = '\r';
    *end++ = '\n';
  }
  bytes_.resize(end - bytes_.constData());
}

}  // namespace fendral
