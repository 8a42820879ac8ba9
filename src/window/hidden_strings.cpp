// BuildHiddenStrings: two texts of the window that nothing reads.
#include "window/dfgh.h"

namespace fendral {

namespace {

constexpr int kCharsPerCall = 39;
constexpr char16_t kFirstCode = u'K';
constexpr int kStep = 7;
constexpr int kTailFrom = 24;  // character 25, counted from 1
constexpr int kTailLength = 15;

}  // namespace

void dfgh::BuildHiddenStrings() {
  int code = kFirstCode;
  for (int k = 0; k < kCharsPerCall; ++k) {
    HiddenText.append(QChar(code));
    code += kStep;
    if (code > u'Z') code -= 26;
  }
  HiddenTextTail = HiddenText.mid(kTailFrom, kTailLength);
}

}  // namespace fendral
