/*
 * Builds the window state for the chosen variant and a window over it, shows it and runs pending
 * events before each test; typing sends one key press per character, with key code 0.
 */
#include "window/qt/view_fixture.h"

#include <QApplication>
#include <QKeyEvent>

namespace fendral {

ViewTest::ViewTest(Variant variant) : state(variant), window(std::make_unique<MainWindow>(state)) {
  window->show();
  QApplication::processEvents();
}

void ViewTest::type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

}  // namespace fendral
