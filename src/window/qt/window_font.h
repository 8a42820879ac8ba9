#pragma once
// The window's font, SimSun, with Song-style stand-ins where it is missing
// (without a CJK font every Chinese character draws as an empty box).
#include <QFont>
#include <QSize>
#include <QString>

namespace fendral {

QFont windowFont(double points);
// font (sized in pixels) itself when text fits area in it, wrapped at line
// breaks as a label wraps it; else font in the largest smaller pixel size in
// which it does.
QFont fittedFont(QFont font, QSize area, const QString& text);

}  // namespace fendral
