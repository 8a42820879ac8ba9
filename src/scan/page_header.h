#pragma once
// Fields of an 8 KiB data-file page header, read from the first sector of the
// page. Byte offsets are those of the header; values are little-endian.
#include <cstdint>

#include "sources/bytes.h"

namespace fendral {

inline constexpr int kHeaderVersionAt = 0;
inline constexpr int kPageTypeAt = 1;
inline constexpr int kPrevPageAt = 8;
inline constexpr int kNextPageAt = 16;
inline constexpr int kObjectIdAt = 24;
inline constexpr int kPageNumberAt = 32;
inline constexpr int kFileIdAt = 36;
// Bytes 64 to 95 are zero in every page that a checksum may rate.
inline constexpr int kQuietBytesAt = 64;
inline constexpr int kQuietBytes = 32;

// The file header page is the only page numbered 0.
inline constexpr std::uint8_t kFileHeaderPageType = 15;
inline constexpr std::uint8_t kLastPageType = 18;

inline std::uint8_t headerVersion(const std::uint8_t* sector) { return sector[kHeaderVersionAt]; }
inline std::uint8_t pageType(const std::uint8_t* sector) { return sector[kPageTypeAt]; }
inline std::uint8_t fileIdOf(const std::uint8_t* sector) { return sector[kFileIdAt]; }
inline std::uint32_t pageNumberOf(const std::uint8_t* sector) { return le32(sector, kPageNumberAt); }
inline std::uint32_t prevPageOf(const std::uint8_t* sector) { return le32(sector, kPrevPageAt); }
inline std::uint32_t nextPageOf(const std::uint8_t* sector) { return le32(sector, kNextPageAt); }
// The top four bits of byte 27 are not part of the object id.
inline std::uint32_t objectIdOf(const std::uint8_t* sector) { return le32(sector, kObjectIdAt) & 0x0FFF'FFFFu; }

}  // namespace fendral
