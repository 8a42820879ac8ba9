#pragma once
// The window's font, SimSun, with Song-style stand-ins where it is missing
// (without a CJK font every Chinese character draws as an empty box).
#include <QFont>

namespace fendral {

QFont windowFont(double points);

}  // namespace fendral
