#pragma once
// Runs one model timer: a QTimer with its interval that runs while the model
// timer is enabled and raises its Timer event on every timeout.
#include <QObject>

class QTimer;

namespace fendral {

class HandlerStack;
class Timer;

class TimerRunner : public QObject {
 public:
  TimerRunner(Timer& model, HandlerStack& handlers, QObject* parent);

 private:
  void follow();

  Timer& model_;
  QTimer* timer_;
};

}  // namespace fendral
