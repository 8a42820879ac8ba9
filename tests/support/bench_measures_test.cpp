// The pairing behind the cold figures of the benchmarks.
#include <vector>

#include <gtest/gtest.h>

#include "support/bench_measures.h"

namespace fendral::test {
namespace {

// A series laid out as coldSeries lays it (plain, program, program, plain,
// ...), every run taking `fast` or `slow` seconds by its place in the series,
// the program's times multiplied by `programFactor`.
std::vector<ColdRun> series(int runs, bool (*isFast)(int place), double fast, double slow, double programFactor) {
  std::vector<ColdRun> out;
  for (int k = 0; k < 2 * runs; ++k) {
    const bool plain = k % 4 == 0 || k % 4 == 3;
    const double seconds = isFast(k) ? fast : slow;
    out.push_back({plain, plain ? seconds : seconds * programFactor});
  }
  return out;
}

TEST(BenchMeasuresTest, ColdRunsArePairedWithPlainReadsOfTheirOwnSpeed) {
  const struct {
    const char* what;
    bool (*isFast)(int);
    double fast, slow, programFactor, ratio;
  } cases[] = {
      {"every third run fast", [](int k) { return k % 3 == 0; }, 1.5, 4.0, 1.0, 1.0},
      {"every other run fast", [](int k) { return k % 2 == 0; }, 1.5, 4.0, 1.0, 1.0},
      {"every third run fast, program 10 % slower", [](int k) { return k % 3 == 0; }, 1.5, 2.2, 1.1, 1 / 1.1},
      {"one speed, program 5 % faster", [](int) { return true; }, 2.0, 2.0, 0.95, 1 / 0.95},
  };
  for (const auto& c : cases) {
    const ColdRatio r = pairedColdRatio(series(12, c.isFast, c.fast, c.slow, c.programFactor));
    EXPECT_NEAR(r.ratio, c.ratio, 1e-9) << c.what;
    EXPECT_EQ(r.pairs, 12) << c.what;
  }
}

}  // namespace
}  // namespace fendral::test
