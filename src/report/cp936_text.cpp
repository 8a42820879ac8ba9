#include "report/cp936_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "sources/sized_memory.h"

namespace fendral {

namespace {

// The units ICU's converter drops without writing "?": it skips the
// default-ignorable characters that a table cannot map, and the GBK table maps
// none of them (found by converting every code point). A supplementary one
// stands here by its high surrogate.
constexpr char16_t kDroppedUnits[][2] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xD82F, 0xD82F},  // U+1BCA0 to U+1BCA3
    {0xD834, 0xD834},  // U+1D173 to U+1D17A
    {0xDB40, 0xDB43},  // U+E0000 to U+E0FFF
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8},
};

struct UnitSet {
  std::array<std::uint64_t, 1024> bits{};
  constexpr UnitSet() {
    for (const auto& [first, last] : kDroppedUnits)
      for (unsigned u = first; u <= last; ++u) bits[u >> 6] |= std::uint64_t{1} << (u & 63);
  }
  constexpr bool contains(char16_t u) const { return (bits[u >> 6] >> (u & 63)) & 1; }
};
constexpr UnitSet kDropped;

// Every dropped unit lies in one of three spans, which ASCII and the
// ideographs of the reports' rows stay out of.
bool inDroppedSpans(char16_t c) {
  return static_cast<char16_t>(c - 0x00AD) <= 0x3164 - 0x00AD || static_cast<char16_t>(c - 0xD82F) <= 0xDB43 - 0xD82F ||
         c >= 0xFE00;
}

// Whether the text has a unit in those spans. Eight units at a time: the
// reports pass tens of millions of units through here, nearly all outside them.
bool mayHoldDroppedUnit(QStringView text) {
  using Units = std::uint16_t __attribute__((vector_size(16)));
  constexpr qsizetype kLanes = sizeof(Units) / sizeof(std::uint16_t);
  const char16_t* u = text.utf16();
  Units hits{};
  qsizetype i = 0;
  for (; i + kLanes <= text.size(); i += kLanes) {
    Units c;
    std::memcpy(&c, u + i, sizeof c);
    hits |= reinterpret_cast<Units>(static_cast<Units>(c - 0x00AD) <= 0x3164 - 0x00AD) |
            reinterpret_cast<Units>(static_cast<Units>(c - 0xD82F) <= 0xDB43 - 0xD82F) |
            reinterpret_cast<Units>(c >= 0xFE00);
  }
  for (qsizetype k = 0; k < kLanes; ++k)
    if (hits[k]) return true;
  for (; i < text.size(); ++i)
    if (inDroppedSpans(u[i])) return true;
  return false;
}

qsizetype firstDroppedUnit(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (kDropped.contains(text[i].unicode())) return i;
  return -1;
}

}  // namespace

Cp936Text::Cp936Text() : encoder_("GBK") {}

void Cp936Text::print(QStringView text) { put(text, true); }

void Cp936Text::append(QStringView text) { put(text, false); }

void Cp936Text::put(QStringView text, bool lineEnd) {
  if (mayHoldDroppedUnit(text)) {
    // Each character the converter may drop is converted on its own, so that
    // one it does drop can be seen and written as "?" like any other it cannot map.
    for (qsizetype at = firstDroppedUnit(text); at >= 0; at = firstDroppedUnit(text)) {
      convert(text.first(at), false);
      const qsizetype width = at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
      const qsizetype before = bytes_.size();
      convert(text.sliced(at, width), false);
      if (bytes_.size() == before) bytes_.append('?');
      text = text.sliced(at + width);
    }
  }
  convert(text, lineEnd);
}

void Cp936Text::convert(QStringView text, bool lineEnd) {
  // The encoder would hold high surrogates at the end of the text back for the
  // next call and write them after this print's CR LF, or never; each piece is
  // converted on its own, so every one of them is an unpaired unit here.
  qsizetype unpairedAtEnd = 0;
  while (unpairedAtEnd < text.size() && text[text.size() - 1 - unpairedAtEnd].isHighSurrogate()) ++unpairedAtEnd;
  text.chop(unpairedAtEnd);
  const qsizetype at = bytes_.size();
  const qsizetype room = encoder_.requiredSpace(text.size()) + unpairedAtEnd + 2;
  if (bytes_.capacity() < at + room) {
    const qsizetype capacity = std::max(2 * bytes_.capacity(), at + room);
    admitSizedMemory(SizedMemory::ReportText, static_cast<std::size_t>(capacity));
    bytes_.reserve(capacity);
  }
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
