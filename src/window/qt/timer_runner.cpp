#include "window/qt/timer_runner.h"

#include <QTimer>

#include "window/control.h"
#include "window/qt/handler_stack.h"

namespace fendral {

TimerRunner::TimerRunner(Timer& model, HandlerStack& handlers, QObject* parent)
    : QObject(parent), model_(model), timer_(new QTimer(this)) {
  connect(timer_, &QTimer::timeout, this, [this, &handlers] { handlers.run([this] { model_.tick(); }); });
  connect(&model_, &Control::changed, this, &TimerRunner::follow);
  follow();
}

void TimerRunner::follow() {
  if (timer_->interval() != model_.intervalMs()) timer_->setInterval(model_.intervalMs());
  // Enabling starts the count from now; an enabled timer keeps its count.
  if (!model_.enabled())
    timer_->stop();
  else if (!timer_->isActive())
    timer_->start();
}

}  // namespace fendral
