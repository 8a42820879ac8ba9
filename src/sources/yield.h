#pragma once
// The yield to the message loop that the scans call some 100 times per sector.
// The fast path is one increment and compare; the clock is read every
// kCallsPerClockRead calls and the loop runs only when kLoopPeriod has passed.
#include <chrono>
#include <cstdint>
#include <functional>

namespace fendral {

class Yielder {
 public:
  static constexpr std::uint64_t kCallsPerClockRead = 512;
  static constexpr std::chrono::milliseconds kLoopPeriod{20};

  void operator()() {
    if (++calls_ >= nextCheck_) slowPath();
  }

  // The view installs the message loop here; without one a yield does nothing.
  void setLoopRunner(std::function<void()> runner) { loopRunner_ = std::move(runner); }
  // Tests: a hook called at every yield with the running count of yields.
  void setTestHook(std::function<void(std::uint64_t)> hook);
  std::uint64_t calls() const { return calls_; }
  // Longest time between two runs of the loop since the last reset, for the benchmarks.
  std::chrono::nanoseconds maxLoopGap() const { return maxGap_; }
  void resetLoopGap();

 private:
  void slowPath();

  std::uint64_t calls_ = 0;
  std::uint64_t nextCheck_ = kCallsPerClockRead;
  std::chrono::steady_clock::time_point lastLoop_ = std::chrono::steady_clock::now();
  std::chrono::nanoseconds maxGap_{0};
  std::function<void()> loopRunner_;
  std::function<void(std::uint64_t)> testHook_;
};

}  // namespace fendral
