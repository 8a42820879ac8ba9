#pragma once
#include <QString>

namespace fendral {

// The built-in CaptionTag, 11 decimal digits. It is made at run time, one
// character at a time from a running character code, so the key material of
// the reports does not stand in the program as one text.
QString builtInCaptionTag();

}  // namespace fendral
