/*
 * Holds the slow path of Yielder. With a test hook installed, every call reaches the hook;
 * otherwise the clock is read every kCallsPerClockRead calls, and the loop runs once kLoopPeriod
 * has passed.
 */
#include "sources/yield.h"

namespace fendral {

void Yielder::setTestHook(std::function<void(std::uint64_t)> hook) {
  testHook_ = std::move(hook);
  nextCheck_ = testHook_ ? calls_ + 1 : calls_ + kCallsPerClockRead;
}

void Yielder::resetLoopGap() {
  maxGap_ = std::chrono::nanoseconds{0};
  lastLoop_ = std::chrono::steady_clock::now();
}

void Yielder::slowPath() {
  if (testHook_) {
    nextCheck_ = calls_ + 1;
    testHook_(calls_);
    return;
  }
  nextCheck_ = calls_ + kCallsPerClockRead;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLoop_ < kLoopPeriod) return;
  if (now - lastLoop_ > maxGap_) maxGap_ = now - lastLoop_;
  if (loopRunner_) loopRunner_();
  // The time is taken after the loop has run, so the loop's own run time does not count toward the
  // next gap.
  lastLoop_ = std::chrono::steady_clock::now();
}

}  // namespace fendral
