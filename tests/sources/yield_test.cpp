/*
 * Checks Yielder's two callbacks: the test hook runs on every yield with a count it can act on,
 * and the loop runner fires only when a clock reading, taken once every kCallsPerClockRead calls,
 * finds that kLoopPeriod has passed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sources/yield.h"

namespace fendral {
namespace {

TEST(YieldTest, TestHookSeesEveryYieldAndCanActAtTheNth) {
  Yielder yield;
  std::uint64_t seen = 0;
  std::uint64_t actedAt = 0;
  yield.setTestHook([&](std::uint64_t n) {
    ++seen;
    if (n == 700) actedAt = n;
  });
  for (int i = 0; i < 1000; ++i) yield();
  EXPECT_EQ(seen, 1000u);
  EXPECT_EQ(actedAt, 700u);
}

TEST(YieldTest, LoopRunsOnlyAtAClockReadingAfterTheLoopPeriod) {
  Yielder yield;
  int runs = 0;
  yield.setLoopRunner([&] { ++runs; });
  // Sleeping past the period before any call means the first clock reading will already find it
  // due.
  std::this_thread::sleep_for(Yielder::kLoopPeriod + std::chrono::milliseconds(5));
  // The clock is read only every kCallsPerClockRead calls.
  for (std::uint64_t i = 1; i < Yielder::kCallsPerClockRead; ++i) yield();
  EXPECT_EQ(runs, 0);
  // This call is the first to read the clock.
  yield();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace fendral
