/*
 * Reads and writes little-endian integers at byte offset at of a buffer; the caller keeps at to at
 * + 3 (at + 1 for le16) inside it.
 */
#pragma once
// Little-endian field getters over byte buffers.
#include <cstddef>
#include <cstdint>

namespace fendral {

inline std::uint32_t le32(const std::uint8_t* bytes, std::size_t at) {
  // Each byte is widened first, so byte 3 shifted by 24 stays unsigned.
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline std::uint16_t le16(const std::uint8_t* bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline void putLe32(std::uint8_t* bytes, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace fendral
