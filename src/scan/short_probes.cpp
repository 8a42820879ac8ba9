/*
 * A probe short of the bytes the range holds at its place is counted when its read failed;
 * otherwise the first such probe marks where the source ended.
 */
#include "scan/short_probes.h"

#include <algorithm>

#include "scan/probe_reader.h"

namespace fendral {

void ShortProbes::note(const ProbeReader& reader) {
  if (reader.delivered() == PROBE_BYTES) return;
  const double start = static_cast<double>(reader.probeStart());
  const double wanted = std::clamp(rangeEnd_ - start, 0.0, static_cast<double>(PROBE_BYTES));
  if (reader.delivered() >= wanted) return;
  if (reader.failed()) {
    ++failed_;
  } else if (sourceEnd_ < 0) {
    sourceEnd_ = reader.probeStart() + reader.delivered();
  }
}

}  // namespace fendral
