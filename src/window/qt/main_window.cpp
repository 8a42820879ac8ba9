#include "window/qt/main_window.h"

#include "window/dfgh.h"

namespace fendral {

MainWindow::MainWindow(dfgh& state, QWidget* parent) : QWidget(parent), state_(state) {
  setWindowTitle(state_.caption);
}

QWidget* MainWindow::widgetOf(const Control& c) const {
  auto it = widgets_.find(&c);
  return it == widgets_.end() ? nullptr : it->second;
}

}  // namespace fendral
