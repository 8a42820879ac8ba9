#pragma once
// The Qt view of the window state: one widget per model control, bound both ways.
#include <QWidget>

#include <map>

namespace fendral {

class Control;
class dfgh;

class MainWindow : public QWidget {
 public:
  explicit MainWindow(dfgh& state, QWidget* parent = nullptr);
  QWidget* widgetOf(const Control& c) const;

 private:
  dfgh& state_;
  std::map<const Control*, QWidget*> widgets_;
};

}  // namespace fendral
