#pragma once
// The probes of a lister whose read delivered less than the range holds at
// their place: a damaged source, or one that ends before the size the sweep
// was given (the image dialog's file sizes it, whatever the source is). Their
// missing bytes were tested as zeros, and the user must be told.
#include <cstdint>

namespace fendral {

class ProbeReader;

class ShortProbes {
 public:
  // rangeEndByte: the byte at which the range the sweep was given ends.
  explicit ShortProbes(double rangeEndByte) : rangeEnd_(rangeEndByte) {}
  // The last probe the reader read.
  void note(const ProbeReader& reader);

  std::int64_t count() const { return count_; }
  // The byte at which the first short probe's read stopped.
  std::int64_t firstStop() const { return firstStop_; }

 private:
  double rangeEnd_;
  std::int64_t count_ = 0;
  std::int64_t firstStop_ = -1;
};

}  // namespace fendral
