#pragma once
// The yield of the scan engine when nothing has to run between its steps
// (tests, benchmarks). The window passes its Yielder instead.

namespace fendral {

struct NoYield {
  void operator()() const {}
};

}  // namespace fendral
