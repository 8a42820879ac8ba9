#pragma once
// The probes of a lister that did not get the bytes the range holds at their
// place: reads that failed (a damaged source), told apart from a source that
// simply ends before the range does (the image dialog's file sizes the sweep,
// whatever the source is). The missing bytes were tested as zeros, and the
// user must be told either way.
#include <cstdint>

namespace fendral {

class ProbeReader;

class ShortProbes {
 public:
  // rangeEndByte: the byte at which the range the sweep was given ends.
  explicit ShortProbes(double rangeEndByte) : rangeEnd_(rangeEndByte) {}
  // The last probe the reader read.
  void note(const ProbeReader& reader);

  std::int64_t failedReads() const { return failed_; }
  // The byte at which the source ended before the range's end; -1 when it did not.
  std::int64_t sourceEnd() const { return sourceEnd_; }

 private:
  double rangeEnd_;
  std::int64_t failed_ = 0;
  std::int64_t sourceEnd_ = -1;
};

}  // namespace fendral
