#pragma once
// The maker's texts of the window that the program leaves open: built-in
// defaults, replaceable by the optional settings file.
#include <QString>

namespace fendral {

struct WindowTexts {
  QString makerWord;  // three characters in front of the title of the 2026 variants
};

const WindowTexts& windowTexts();

}  // namespace fendral
