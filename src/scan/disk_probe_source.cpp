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
  if (at < 0 || stopped_) return {0, true};  // a source that is not open has no position
  disk_.clearError();
  disk_.SeekToSector(static_cast<double>(at / kSectorBytes));
  disk_.MoveForward(static_cast<std::uint32_t>(at % kSectorBytes));
  std::size_t got = 0;
  bool ok = false;
  // A read from anywhere else would give another place's bytes as these.
  if (disk_.position() == at) {
    const std::size_t count = std::min<std::size_t>(bytes.size(), std::numeric_limits<std::int32_t>::max());
    if (count > kSectorBytes) {
      const CarefulReader::Result read = disk_.ReadBytesAround(bytes.first(count), goOn_);
      got = read.delivered;
      ok = !read.interrupted;
      stopped_ = read.interrupted;
      if (read.damaged && firstFault_.isEmpty()) firstFault_ = disk_.lastError();
    } else {
      std::int32_t delivered = 0;
      ok = disk_.ReadBytes(static_cast<std::int32_t>(count), bytes.data(), delivered);
      got = static_cast<std::size_t>(delivered);
    }
  }
  if (!ok && firstFault_.isEmpty()) firstFault_ = disk_.lastError();
  return {got, !ok};
}

}  // namespace fendral
