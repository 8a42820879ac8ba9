/*
 * Computes a page's 32-bit checksum from its sixteen 512-byte sectors, loading words in native
 * order, which the assertion below pins to little-endian.
 */
#include "scan/page_checksum.h"

#include <bit>
#include <cstring>

namespace fendral {

static_assert(std::endian::native == std::endian::little, "words are read in native byte order");

std::uint32_t PageChecksum(const std::uint8_t* page) {
  std::uint32_t c = 0;
  for (int j = 0; j < SECTORS_PER_PAGE; ++j) {
    const std::uint8_t* sector = page + j * SECTOR_BYTES;
    // XOR over 64-bit lanes, folded: the same as the XOR of the 32-bit words.
    std::uint64_t wide = 0;
    for (int k = 0; k < SECTOR_BYTES; k += 8) {
      std::uint64_t w;
      std::memcpy(&w, sector + k, sizeof w);
      wide ^= w;
    }
    std::uint32_t x = static_cast<std::uint32_t>(wide) ^ static_cast<std::uint32_t>(wide >> 32);
    if (j == 0) {
      std::uint32_t stored;
      std::memcpy(&stored, sector + kStoredChecksumAt, sizeof stored);
      // Word 15 of sector 0 is already folded into x, so XORing it in again cancels it out.
      x ^= stored;
    }
    // Sector 0 rotates by 15 and sector 15 by 0.
    c ^= std::rotl(x, 15 - j);
  }
  return c;
}

}  // namespace fendral
