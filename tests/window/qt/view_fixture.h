#pragma once
// A shown main window over a fresh window state, and a user's typing.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "window/dfgh.h"
#include "window/qt/main_window.h"

namespace fendral {

class ViewTest : public ::testing::Test {
 protected:
  explicit ViewTest(Variant variant = Variant::Sector2026Wide)
      : state(variant), window(std::make_unique<MainWindow>(state)) {
    window->show();
    QApplication::processEvents();
  }

  template <typename W = QWidget>
  W* widget(const Control& c) {
    auto* w = qobject_cast<W*>(window->widgetOf(c));
    EXPECT_NE(w, nullptr) << c.name().toStdString();
    return w;
  }

  // Key presses as a user's typing delivers them.
  static void type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &press);
    }
  }

  dfgh state;
  std::unique_ptr<MainWindow> window;
};

}  // namespace fendral
