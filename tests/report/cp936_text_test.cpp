#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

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

}  // namespace
}  // namespace fendral
