#pragma once
// The rows of the fragment list as its save file "d:\11.txt" holds them.
#include <QString>

#include "window/control.h"

namespace fendral {

// One checked row: its text and sub-items 1 to 3 with a blank between two, then CR LF.
QString savedRowLine(const ListRow& row);

}  // namespace fendral
