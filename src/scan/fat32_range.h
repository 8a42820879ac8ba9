#pragma once
// The sector range of a FAT32 volume's data region, read from its boot sector:
// the by-cluster road sweeps it instead of the whole source.
#include <cstdint>
#include <optional>
#include <span>

namespace fendral {

struct Fat32Range {
  // Number of FATs x sectors per FAT + reserved sectors: the first sector after the FATs.
  double startSector = 0;
  // The volume's total sectors.
  double endSector = 0;
};

// Nothing unless bytes 82 to 86 of sector 0 read "FAT32". The fields are
// unsigned: a volume of 2^31 sectors or more is taken as it is. Only the low
// three bytes of the sectors-per-FAT field count.
std::optional<Fat32Range> fat32DataRange(std::span<const std::uint8_t> sector0);

}  // namespace fendral
