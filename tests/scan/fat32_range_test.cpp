/*
 * Checks fat32DataRange, which reads a FAT32 boot sector and gives the start and end sector of its
 * data region, or nothing. fat32Sector builds a zeroed sector holding only the reserved count, FAT
 * count, sectors per FAT, total sectors and type label. Each case expects the start to be reserved
 * plus FATs times sectors per FAT, and the end to be the total. NTFS, FAT16, a lowercase label, an
 * all-zero sector and a sector cut short are all refused.
 */
#include "scan/fat32_range.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "sources/bytes.h"

namespace fendral {
namespace {

using Sector = std::array<std::uint8_t, 512>;

Sector fat32Sector(std::uint16_t reserved, std::uint8_t fats, std::uint32_t sectorsPerFat, std::uint32_t total) {
  Sector s{};
  // The reserved-sector count is little-endian in bytes 14 and 15.
  s[14] = static_cast<std::uint8_t>(reserved);
  s[15] = static_cast<std::uint8_t>(reserved >> 8);
  s[16] = fats;
  putLe32(s.data(), 32, total);
  putLe32(s.data(), 36, sectorsPerFat);
  // The label fills bytes 82 to 89, padded with spaces. The lowerCase case shows it is matched
  // case by case.
  std::memcpy(s.data() + 82, "FAT32   ", 8);
  return s;
}

TEST(Fat32RangeTest, DataRegionOfTheBootSector) {
  const struct {
    const char* what;
    Sector sector;
    double start, end;
  } cases[] = {
      {"32 reserved, 2 FATs of 7,651", fat32Sector(32, 2, 7651, 15'669'248), 15334, 15'669'248},
      {"total sectors of 2^31 and more", fat32Sector(32, 2, 0x00FF'FFFF, 0xFFFF'FFF0), 2.0 * 0xFF'FFFF + 32,
       4'294'967'280.0},
      {"top byte of sectors per FAT ignored", fat32Sector(6, 1, 0x7F00'0010, 100), 22, 100},
  };
  // Worked: 32 + 2 × 7,651 = 15,334. In the third case the top byte of 0x7F00'0010 is dropped,
  // leaving 16, so 6 + 1 × 16 = 22. In the second case the total 0xFFFF'FFF0 is 4,294,967,280 and
  // is read unsigned.
  for (const auto& c : cases) {
    const auto range = fat32DataRange(c.sector);
    ASSERT_TRUE(range) << c.what;
    EXPECT_EQ(range->startSector, c.start) << c.what;
    EXPECT_EQ(range->endSector, c.end) << c.what;
  }
}

TEST(Fat32RangeTest, OtherSectorsAreLeftAlone) {
  Sector ntfs{};
  std::memcpy(ntfs.data() + 3, "NTFS    ", 8);
  putLe32(ntfs.data(), 32, 15'669'248);
  Sector fat16 = fat32Sector(32, 2, 7651, 15'669'248);
  std::memcpy(fat16.data() + 82, "FAT16   ", 8);
  Sector lowerCase = fat32Sector(32, 2, 7651, 15'669'248);
  lowerCase[84] = 't';
  for (const Sector& s : {ntfs, fat16, lowerCase, Sector{}}) EXPECT_FALSE(fat32DataRange(s));
  const Sector cut = fat32Sector(32, 2, 7651, 1);
  // 86 bytes stop inside the label, which runs to byte 89, so the sector is refused.
  EXPECT_FALSE(fat32DataRange(std::span(cut).first(86)));
}

}  // namespace
}  // namespace fendral
