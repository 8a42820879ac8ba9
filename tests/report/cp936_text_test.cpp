#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <vector>

#include "report/cp936_text.h"

namespace fendral {
namespace {

QString units(std::initializer_list<char16_t> list) {
  QString text;
  for (char16_t u : list) text += QChar(u);
  return text;
}

// Each print converts its own text, as on Windows: a unit that code page 936
// cannot write is "?" in its own line, wherever it stands in the text.
TEST(Cp936Text, EveryPrintIsItsTextInCodePage936AndCrLf) {
  struct Case {
    const char* name;
    std::vector<QString> prints;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"ASCII and ideographs", {units({u'a', 0x4E00, 0x4E2D})}, QByteArray("a\xD2\xBB\xD6\xD0\r\n")},
      {"euro sign and private use", {units({0x20AC, 0xE000})}, QByteArray("\x80\xAA\xA1\r\n")},
      {"empty text", {QString()}, QByteArray("\r\n")},
      {"lone low surrogate", {units({0xDC00, u'b'})}, QByteArray("?b\r\n")},
      {"lone high surrogate inside", {units({u'a', 0xD800, u'b'})}, QByteArray("a?b\r\n")},
      {"high surrogate at the end of the last print", {units({u'a', 0xD83D})}, QByteArray("a?\r\n")},
      {"high surrogate at the end of a print", {units({u'a', 0xD800}), units({u'b'})}, QByteArray("a?\r\nb\r\n")},
      {"pair split over two prints", {units({u'a', 0xD83D}), units({0xDE00})}, QByteArray("a?\r\n?\r\n")},
      {"two high surrogates at the end", {units({u'a', 0xD800, 0xD801}), units({u'b'})},
       QByteArray("a??\r\nb\r\n")},
      {"three high surrogates at the end", {units({0xD800, 0xDBFF, 0xD83D}), units({u'b'})},
       QByteArray("???\r\nb\r\n")},
      {"lone high surrogate before a pair at the end", {units({0xD800, 0xD83D, 0xDE00}), units({u'b'})},
       QByteArray("??\r\nb\r\n")},
      {"pair at the end", {units({u'a', 0xD83D, 0xDE00}), units({u'b'})}, QByteArray("a?\r\nb\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cp936Text text;
    for (const QString& p : c.prints) text.print(p);
    EXPECT_EQ(text.bytes().toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
  }
}

// The converter skips the default-ignorable characters it cannot map; here
// they are "?" like any other, one for each character, and the characters
// around them, and those near them that GBK does map, keep their bytes.
TEST(Cp936Text, CharactersTheConverterWouldDropAreQuestionMarks) {
  struct Case {
    const char* name;
    QString text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"soft hyphen", units({u'a', 0x00AD, u'b'}), "a?b\r\n"},
      {"combining grapheme joiner", units({0x034F}), "?\r\n"},
      {"Arabic letter mark", units({0x061C}), "?\r\n"},
      {"Hangul fillers", units({0x115F, 0x1160, 0x3164, 0xFFA0}), "????\r\n"},
      {"Khmer vowels", units({0x17B4, 0x17B5}), "??\r\n"},
      {"Mongolian selectors", units({0x180B, 0x180F}), "??\r\n"},
      {"zero widths and marks", units({0x200B, 0x200C, 0x200D, 0x200E, 0x200F}), "?????\r\n"},
      {"embeddings", units({0x202A, 0x202E}), "??\r\n"},
      {"word joiner to the last format unit", units({0x2060, 0x2064, 0x206F}), "???\r\n"},
      {"variation selectors", units({0xFE00, 0xFE0F}), "??\r\n"},
      {"byte order mark at the start", units({0xFEFF, u'x'}), "?x\r\n"},
      {"unassigned specials", units({0xFFF0, 0xFFF8}), "??\r\n"},
      {"shorthand format control U+1BCA0", units({0xD82F, 0xDCA0}), "?\r\n"},
      {"musical U+1D173 and U+1D17A", units({0xD834, 0xDD73, 0xD834, 0xDD7A}), "??\r\n"},
      {"tags U+E0001 and U+E0FFF", units({0xDB40, 0xDC01, 0xDB43, 0xDFFF}), "??\r\n"},
      {"between ideographs", units({0x4E2D, 0x200B, 0x6587}), "\xD6\xD0?\xCE\xC4\r\n"},
      {"at the end of a print", units({u'a', 0x2060}), "a?\r\n"},
      {"among ASCII, eight units at a time",
       units({u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', 0xFE0F, u'k', u'l', u'm', u'n', u'o', u'p'}),
       "abcdefghij?klmnop\r\n"},
      {"after a lone high surrogate", units({0xD800, 0x200B, u'b'}), "??b\r\n"},
      {"high surrogate of a tag alone", units({0xDB40, u'b'}), "?b\r\n"},
      {"unmappable neighbour U+1D172", units({0xD834, 0xDD72}), "?\r\n"},
      {"mapped neighbours", units({0x00B7, 0x2010, 0x2030, 0x3000, 0xFE30, 0xFFE3}),
       "\xA1\xA4\xA9\x5C\xA1\xEB\xA1\xA1\xA9\x55\xA3\xFE\r\n"},
      {"fullwidth colon of the summaries", units({0xFF1A, u'1'}), "\xA3\xBA" "1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cp936Text text;
    text.print(c.text);
    EXPECT_EQ(text.bytes().toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
  }
  // A piece of a longer print behaves the same.
  Cp936Text pieces;
  pieces.append(units({u'a', 0xFEFF}));
  pieces.append(units({0x200D, u'b'}));
  EXPECT_EQ(pieces.bytes(), QByteArray("a??b"));
}

// Read back, every character of Unicode is one character of the file: nothing
// vanishes, whatever the converter's tables hold.
TEST(Cp936Text, NoCodePointVanishes) {
  QString all;
  std::int64_t written = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // Unit by unit: fromUcs4 would take U+FEFF for a byte order mark and drop it.
    if (QChar::requiresSurrogates(c)) {
      all.append(QChar(QChar::highSurrogate(c)));
      all.append(QChar(QChar::lowSurrogate(c)));
    } else {
      all.append(QChar(static_cast<char16_t>(c)));
    }
    ++written;
  }
  Cp936Text text;
  text.append(all);
  QStringDecoder decoder("GBK");
  const QString read = decoder.decode(text.bytes());
  EXPECT_EQ(read.toUcs4().size(), written);
}

}  // namespace
}  // namespace fendral
