/*
 * Counts nested handler runs; a deferred action runs once the outermost returns.
 */
#include "window/qt/handler_stack.h"

#include <utility>

namespace fendral {

void HandlerStack::run(const std::function<void()>& handler) {
  ++depth_;
  handler();
  if (--depth_ == 0 && pending_) std::exchange(pending_, {})();
}

// A second deferral replaces the first.
void HandlerStack::whenIdle(std::function<void()> action) {
  if (busy())
    pending_ = std::move(action);
  else
    action();
}

}  // namespace fendral
