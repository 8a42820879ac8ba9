/*
 * Checks that s_xor_trans flips each UTF-16 unit with a key whose high byte is the low eight bits
 * of the high key and whose low byte is the low key, so that applying it twice restores the text
 * and the length never changes. It also checks that appendXorTrans appends the same result piece
 * by piece, and that a compile-time StoredText gives back its plain text while its cipher differs
 * from it in every unit. sampleText feeds these tests units from across the range, including the
 * top 256 and a lone surrogate.
 */
#include "sources/text_scrambler.h"

#include "sources/stored_text.h"

#include <gtest/gtest.h>

namespace fendral {
namespace {

QString sampleText() {
  QString text = QStringLiteral("C:\\dbx.mdf 碎片分析 0123456789");
  text += QChar(0xD83D);  // a lone surrogate is one unit like any other
  // char16_t wraps from 0xFFFF to 0, which ends the loop after exactly 256 units.
  for (char16_t u = 0xFF00; u != 0; ++u) text += QChar(u);  // up to 0xFFFF
  return text;
}

TEST(TextScrambler, EmptyTextStaysEmpty) { EXPECT_TRUE(s_xor_trans(QString(), 0x5A, 0x4E).isEmpty()); }

TEST(TextScrambler, TwiceRestoresAndLengthIsKept) {
  const QString text = sampleText();
  // The key {0, 0} leaves the text unchanged, and the other keys set bits in one or both bytes;
  // each key must still restore the text on the second pass.
  for (const auto& [low, high] : {std::pair<std::uint8_t, std::int16_t>{0, 0}, {0x5A, 0x4E}, {0xFF, 0xFF}, {1, 0x80}}) {
    const QString once = s_xor_trans(text, low, high);
    EXPECT_EQ(once.size(), text.size());
    EXPECT_EQ(s_xor_trans(once, low, high), text);
  }
}

TEST(TextScrambler, OnlyTheKeyBitsChange) {
  const QString text = sampleText();
  const std::uint8_t low = 0xA5;
  const std::int16_t high = 0x3C;
  const QString once = s_xor_trans(text, low, high);
  const QString otherHigh = s_xor_trans(text, low, 0x71);
  const QString otherLow = s_xor_trans(text, 0x12, high);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // With low 0xA5 and high 0x3C, every unit is XORed with 0x3CA5, whatever its value.
    ASSERT_EQ(text[i].unicode() ^ once[i].unicode(), 0x3CA5);
    ASSERT_EQ(once[i].unicode() & 0xFF, otherHigh[i].unicode() & 0xFF) << "low byte depends on the low key only";
    ASSERT_EQ(once[i].unicode() >> 8, otherLow[i].unicode() >> 8) << "high byte depends on the high key only";
  }
}

TEST(TextScrambler, HighKeyOutsideAByteUsesItsLowEightBits) {
  const QString text = sampleText();
  EXPECT_EQ(s_xor_trans(text, 7, 0x1FF), s_xor_trans(text, 7, 0xFF));
  EXPECT_EQ(s_xor_trans(text, 7, -1), s_xor_trans(text, 7, 0xFF));
  // -300 as a 16-bit value is 0xFED4, so its low byte 0xD4 is the one used; a second pass still
  // restores the text.
  EXPECT_EQ(s_xor_trans(s_xor_trans(text, 7, -300), 7, -300), text);
}

TEST(TextScrambler, AppendingEqualsScramblingTheJoinedText) {
  QString out = QStringLiteral("head");
  appendXorTrans(out, u"12", 3, 0x50);
  appendXorTrans(out, u" 34", 3, 0x50);
  // Each unit is transformed on its own, so the pieces "12" and " 34" give the same units as the
  // joined text would.
  EXPECT_EQ(out, QStringLiteral("head") + s_xor_trans(u"12 34", 3, 0x50));
}

constexpr StoredText kSample{u"Morvath碎片", 0x5A, 0x4E};
constexpr StoredText kEmpty{u"", 1, 2};

TEST(StoredText, KeepsOnlyTheEncipheredForm) {
  EXPECT_EQ(kSample.plain(), QStringLiteral("Morvath碎片"));
  EXPECT_EQ(kSample.cipher(), s_xor_trans(u"Morvath碎片", 0x5A, 0x4E));
  const QString plain = kSample.plain();
  // The key 0x4E5A is nonzero in both bytes, so no unit can come out equal to its plain form.
  for (qsizetype i = 0; i < plain.size(); ++i) EXPECT_NE(kSample.cipher()[i], plain[i]);
  EXPECT_TRUE(kEmpty.plain().isEmpty());
}

}  // namespace
}  // namespace fendral
