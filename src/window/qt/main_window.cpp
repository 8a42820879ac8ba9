/*
 * Builds the Qt view over the window state. The constructor sets the font, fixed size and title,
 * makes one widget per drawn control (timers get a TimerRunner instead), chains the tab order,
 * then installs the services the state calls back into. The destructor clears those same hooks, so
 * the state, which outlives the view, keeps no callback into a destroyed window. Closing sets the
 * state's closing flag and defers quitting through the handler stack.
 */
#include "window/qt/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>

#include "window/dfgh.h"
#include "window/qt/control_widgets.h"
#include "window/qt/open_file_dialog.h"
#include "window/qt/pixels.h"
#include "window/qt/timer_runner.h"
#include "window/qt/widget_factory.h"
#include "window/qt/window_font.h"

namespace fendral {

MainWindow::MainWindow(dfgh& state, QWidget* parent) : QWidget(parent), state_(state) {
  setFont(windowFont(state_.fontPt));
  // The design size; the controls beyond the right edge stay out of view.
  setFixedSize(pixelsOf(state_.clientWidth), pixelsOf(dfgh::kClientHeight));
  setWindowTitle(state_.caption.text());
  connect(&state_.caption, &Caption::changed, this, [this] { setWindowTitle(state_.caption.text()); });
  makeWidgets();
  chainTabOrder();
  installServices();
}

MainWindow::~MainWindow() {
  state_.showMessage = nullptr;
  state_.fitColumnsToHeaders = nullptr;
  state_.unloadHook = nullptr;
  state_.CommonDialog1.showOpenHook = nullptr;
  state_.Yield.setLoopRunner(nullptr);
}

QWidget* MainWindow::widgetOf(const Control& c) const {
  auto it = widgets_.find(&c);
  return it == widgets_.end() ? nullptr : it->second;
}

void MainWindow::makeWidgets() {
  // Model order: a frame comes before its controls, and among siblings a later
  // widget is stacked above an earlier one.
  for (Control* c : state_.controls()) {
    if (c->kind() == ControlKind::Timer) {
      new TimerRunner(static_cast<Timer&>(*c), handlers_, this);
      continue;
    }
    QWidget* parent = this;
    Twips origin;
    if (const Control* frame = c->frame()) {
      // The frame's widget already exists, as frames precede their controls; origin makes the
      // child's place frame-relative.
      parent = widgetOf(*frame);
      origin = frame->place();
    }
    if (QWidget* w = makeControlWidget(*c, parent, origin.left, origin.top, handlers_)) widgets_[c] = w;
  }
}

void MainWindow::chainTabOrder() {
  // Model order, so that controls out of the mouse's reach stay reachable by keyboard.
  QWidget* previous = nullptr;
  for (const Control* c : state_.controls()) {
    QWidget* w = widgetOf(*c);
    // Widgets without tab focus, such as labels, are skipped.
    if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
}

void MainWindow::installServices() {
  state_.showMessage = [this](const QString& title, const QString& text) {
    QMessageBox::critical(this, title, text);
  };
  state_.fitColumnsToHeaders = [this](const ListView& list) { return fitColumnsToHeaders(widgetOf(list), list); };
  state_.unloadHook = [this] { close(); };
  state_.CommonDialog1.showOpenHook = [this](FileDialog& dialog) { showOpenFileDialog(dialog, this); };
  // Each yield of a scan processes the pending Qt events once.
  state_.Yield.setLoopRunner([] { QCoreApplication::processEvents(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  state_.closing = true;
  event->accept();
  // Quitting waits until every handler on the stack, including a scan yielding inside one, has
  // returned.
  handlers_.whenIdle([] { QCoreApplication::quit(); });
}

}  // namespace fendral
