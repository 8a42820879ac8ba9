/*
 * Checks a boot sector for the FAT32 type text and, if it is there, derives the data region's
 * sector range from its little-endian header fields.
 */
#include "scan/fat32_range.h"

#include <algorithm>
#include <string_view>

#include "sources/bytes.h"

namespace fendral {

namespace {

constexpr std::size_t kReservedSectorsAt = 14;
constexpr std::size_t kFatCountAt = 16;
constexpr std::size_t kTotalSectorsAt = 32;
constexpr std::size_t kSectorsPerFatAt = 36;
constexpr std::size_t kFileSystemTypeAt = 82;
constexpr std::string_view kFat32 = "FAT32";

}  // namespace

std::optional<Fat32Range> fat32DataRange(std::span<const std::uint8_t> s) {
  // A buffer shorter than 87 bytes cannot hold the type text and is refused before any field is
  // read.
  if (s.size() < kFileSystemTypeAt + kFat32.size()) return std::nullopt;
  if (!std::equal(kFat32.begin(), kFat32.end(), s.begin() + kFileSystemTypeAt)) return std::nullopt;
  const std::uint32_t sectorsPerFat = le32(s.data(), kSectorsPerFatAt) & 0x00FF'FFFFu;
  Fat32Range range;
  // Worked in double so the product cannot overflow 32 bits; for example, 2 FATs x 1,000 sectors +
  // 32 reserved sectors gives a start of sector 2,032.
  range.startSector = double(s[kFatCountAt]) * sectorsPerFat + le16(s.data(), kReservedSectorsAt);
  range.endSector = le32(s.data(), kTotalSectorsAt);
  return range;
}

}  // namespace fendral
