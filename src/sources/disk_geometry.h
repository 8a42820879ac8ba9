#pragma once
// The drive-geometry record of the window and how a disk's size becomes one.
#include <cstdint>

namespace fendral {

// Sectors are 512 bytes throughout, whatever a drive reports.
inline constexpr int kSectorBytes = 512;

struct DISK_GEOMETRY {
  std::int64_t Cylinders = 0;
  std::int32_t MediaType = 0;
  std::int32_t TracksPerCylinder = 0;
  std::int32_t SectorsPerTrack = 0;
  std::int32_t BytesPerSector = 0;
};

// A geometry of a fixed disk whose Cylinders x TracksPerCylinder x SectorsPerTrack
// is exactly sectors. Tracks stay at most 255 and sectors per track at most 63
// while Cylinders x TracksPerCylinder stays below 2^31; larger disks get more
// sectors per track so that it still does, when sectors has a divisor that allows it.
DISK_GEOMETRY geometryOfSectors(std::uint64_t sectors);

}  // namespace fendral
