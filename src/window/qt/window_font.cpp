#include "window/qt/window_font.h"

#include <QStringList>

#include <cmath>

namespace fendral {

namespace {

const QStringList& families() {
  static const QStringList list{QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                                QStringLiteral("WenQuanYi Zen Hei")};
  return list;
}

void installSubstitutes() {
  static const bool done = [] {
    QFont::insertSubstitutions(families()[0], families().mid(1));
    QFont::insertSubstitutions(QStringLiteral("宋体"), families());
    return true;
  }();
  (void)done;
}

}  // namespace

QFont windowFont(double points) {
  installSubstitutes();
  QFont font;
  font.setFamilies(families());
  // The layout is fixed in pixels at 96 dpi, so the sizes are too: text keeps
  // fitting its control whatever the screen's dpi.
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  return font;
}

}  // namespace fendral
