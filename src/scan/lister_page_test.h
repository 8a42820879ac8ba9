#pragma once
// The header tests of the older page listers and range scanners: each member
// takes a 512-byte probe as a page on a few header bytes of its own.
#include <cstdint>
#include <span>

namespace fendral {

inline constexpr int PROBE_BYTES = 512;

using Probe = std::span<const std::uint8_t, PROBE_BYTES>;

// Besides these limits every member wants header version 1, file id 1 and
// bytes 64 to 95 all zero.
struct ListerPageTest {
  std::uint8_t minPageType;     // byte 1, up to 17
  std::uint8_t maxByte2;        // 255: not tested
  std::uint8_t maxLinkTopByte;  // bytes 11 and 19, the top bytes of the previous and next page
  bool testsPrevFileId;         // byte 12 at most 1 and byte 13 zero
};

inline constexpr ListerPageTest kDiskPagesTest{0, 255, 9, true};  // ScanDiskPages4K and ScanDiskPages8K
inline constexpr ListerPageTest kDiskPagesBySectorTest{1, 255, 9, true};
inline constexpr ListerPageTest kRangePages4KTest{1, 255, 0, false};
inline constexpr ListerPageTest kRangePagesBySectorTest{1, 4, 9, true};

bool isListerPage(const ListerPageTest& test, Probe probe);

// The page number of a probe (bytes 32 to 35); below 167,772,160 for a probe that passed.
std::int32_t listerPageNumber(Probe probe);

}  // namespace fendral
