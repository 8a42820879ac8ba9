#include "window/qt/window_font.h"

#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <QWidget>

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

QFont fittedFont(QFont font, QSize area, const QString& text) {
  // Below this a Chinese character can no longer be read: a text that does not
  // fit even then is drawn in it, wrapped and cut as the area allows.
  constexpr int kSmallestPixels = 9;
  const QRect room(QPoint(0, 0), QSize(area.width(), QWIDGETSIZE_MAX));
  for (int pixels = font.pixelSize();; --pixels) {
    font.setPixelSize(pixels);
    const QRect needed = QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, text);
    const bool fits = needed.width() <= area.width() && needed.height() <= area.height();
    if (fits || pixels <= kSmallestPixels) return font;
  }
}

}  // namespace fendral
