#pragma once
// The Qt view of the window state: one widget per model control at its design
// place, bound both ways; the model's timers, open dialog, message box, unload
// and yield run here. The window state must outlive this view.
#include <QWidget>

#include <map>

#include "window/qt/handler_stack.h"

class QCloseEvent;

namespace fendral {

class Control;
class dfgh;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(dfgh& state, QWidget* parent = nullptr);
  ~MainWindow() override;

  QWidget* widgetOf(const Control& c) const;

 protected:
  // Closing marks the state as closing, so that a running scan ends at its next
  // yield; the program ends once no handler is left on the stack.
  void closeEvent(QCloseEvent* event) override;

 private:
  void makeWidgets();
  void chainTabOrder();
  void installServices();

  dfgh& state_;
  HandlerStack handlers_;
  std::map<const Control*, QWidget*> widgets_;
};

}  // namespace fendral
