#include "window/caption_tag.h"

#include <array>

namespace fendral {

namespace {

constexpr char16_t kStartCode = u'5';
// The change of the running code before each further character.
constexpr std::array<int, 10> kSteps{0, 0, -5, +1, -1, 0, 0, +1, +1, +1};

}  // namespace

QString builtInCaptionTag() {
  QString tag;
  int code = kStartCode;
  tag.append(QChar(code));
  for (int step : kSteps) {
    code += step;
    tag.append(QChar(code));
  }
  return tag;
}

}  // namespace fendral
