#include "sources/disk_geometry.h"

namespace fendral {

namespace {

constexpr std::int32_t kFixedMedia = 12;
constexpr std::uint64_t kBelow2To31 = 0x7FFFFFFF;
// 512 x sectors per track must fit the 32-bit BufferSize.
constexpr std::uint64_t kMaxSectorsPerTrack = 0x7FFFFFFF / kSectorBytes;
// How far the search for sectors per track of a huge disk goes.
constexpr std::uint64_t kSearchSpan = 1u << 22;

std::uint64_t largestDivisorUpTo(std::uint64_t n, std::uint64_t limit) {
  for (std::uint64_t d = limit; d > 1; --d)
    if (n % d == 0) return d;
  return 1;
}

DISK_GEOMETRY withSectorsPerTrack(std::uint64_t sectors, std::uint64_t perTrack) {
  const std::uint64_t perTrackRest = sectors / perTrack;
  const std::uint64_t tracks = largestDivisorUpTo(perTrackRest, 255);
  DISK_GEOMETRY g;
  g.Cylinders = static_cast<std::int64_t>(perTrackRest / tracks);
  g.MediaType = kFixedMedia;
  g.TracksPerCylinder = static_cast<std::int32_t>(tracks);
  g.SectorsPerTrack = static_cast<std::int32_t>(perTrack);
  g.BytesPerSector = kSectorBytes;
  return g;
}

}  // namespace

DISK_GEOMETRY geometryOfSectors(std::uint64_t sectors) {
  if (sectors == 0) return DISK_GEOMETRY{0, kFixedMedia, 1, 1, kSectorBytes};
  DISK_GEOMETRY g = withSectorsPerTrack(sectors, largestDivisorUpTo(sectors, 63));
  if (static_cast<std::uint64_t>(g.Cylinders) * static_cast<std::uint64_t>(g.TracksPerCylinder) <= kBelow2To31)
    return g;
  // Cylinders x tracks < 2^31 needs at least this many sectors per track.
  const std::uint64_t least = (sectors + kBelow2To31 - 1) / kBelow2To31;
  const std::uint64_t most = least + kSearchSpan < kMaxSectorsPerTrack ? least + kSearchSpan : kMaxSectorsPerTrack;
  for (std::uint64_t d = least; d <= most; ++d)
    if (sectors % d == 0) return withSectorsPerTrack(sectors, d);
  return g;  // no such divisor: still exact, with Cylinders x tracks of 2^31 or more
}

}  // namespace fendral
