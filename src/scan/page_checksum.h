#pragma once
#include <cstdint>

namespace fendral {

inline constexpr int SECTOR_BYTES = 512;
inline constexpr int SECTORS_PER_PAGE = 16;
inline constexpr int PAGE_BYTES = SECTOR_BYTES * SECTORS_PER_PAGE;
// Bytes 60 to 63 of a page hold its stored checksum.
inline constexpr int kStoredChecksumAt = 60;

// The page checksum of the 8,192 bytes at page: per sector the XOR of its 128
// little-endian words (word 15 of sector 0, the stored checksum, left out),
// rotated left by 15 - sector, all XORed together.
std::uint32_t PageChecksum(const std::uint8_t* page);

}  // namespace fendral
