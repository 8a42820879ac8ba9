#include "scan/disk_probe_source.h"

#include <algorithm>
#include <limits>

#include "sources/disk_access.h"
#include "sources/disk_geometry.h"

namespace fendral {

std::int64_t DiskProbeSource::startAt(double sector) {
  // The listers refuse a negative start before they open the source: it never comes here.
  disk_.SeekToSector(0);
  disk_.SeekToSector(sector);
  return disk_.position();
}

SourceRead DiskProbeSource::readAt(std::int64_t at, std::span<std::uint8_t> bytes) {
  if (at < 0) return {0, true};  // a source that is not open has no position
  disk_.clearError();
  disk_.SeekToSector(static_cast<double>(at / kSectorBytes));
  disk_.MoveForward(static_cast<std::uint32_t>(at % kSectorBytes));
  std::int32_t got = 0;
  bool ok = false;
  // A read from anywhere else would give another place's bytes as these.
  if (disk_.position() == at) {
    const auto count =
        static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), std::numeric_limits<std::int32_t>::max()));
    ok = disk_.ReadBytes(count, bytes.data(), got);
  }
  if (!ok && firstFault_.isEmpty()) firstFault_ = disk_.lastError();
  return {static_cast<std::size_t>(got), !ok};
}

}  // namespace fendral
