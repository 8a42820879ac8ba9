#pragma once
// A shown main window over a fresh window state, and a user's typing.
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "window/dfgh.h"
#include "window/qt/main_window.h"

namespace fendral {

class ViewTest : public ::testing::Test {
 protected:
  explicit ViewTest(Variant variant = Variant::Sector2026Wide);

  // The widget of a control, of the kind the test expects (a failure when it is not).
  template <typename W = QWidget>
  W* widget(const Control& c) {
    return checked(qobject_cast<W*>(window->widgetOf(c)), c);
  }

  // Key presses as a user's typing delivers them.
  static void type(QWidget* w, const QString& text);

  dfgh state;
  std::unique_ptr<MainWindow> window;

 private:
  template <typename W>
  static W* checked(W* w, const Control& c) {
    EXPECT_NE(w, nullptr) << c.name().toStdString();
    return w;
  }
};

}  // namespace fendral
