#include "window/window_texts.h"

namespace fendral {

const WindowTexts& windowTexts() {
  static const WindowTexts texts{QStringLiteral("墨瓦特")};
  return texts;
}

}  // namespace fendral
