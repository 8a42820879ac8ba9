#pragma once
// Counts the window-state handlers on the stack. A scan runs inside a handler and
// yields into the event loop, so handlers nest and the window can be closed
// under them; what must wait for them (ending the program) is deferred until
// the outermost one has returned.
#include <functional>

namespace fendral {

class HandlerStack {
 public:
  void run(const std::function<void()>& handler);
  bool busy() const { return depth_ > 0; }
  // Runs action now when no handler is on the stack, else once the last returns.
  void whenIdle(std::function<void()> action);

 private:
  int depth_ = 0;
  std::function<void()> pending_;
};

}  // namespace fendral
