/*
 * Tests a 512-byte probe against one ListerPageTest. The fixed header checks come first, then the
 * member's own limits, and last a run of bytes that must all be zero. The first check that fails
 * ends the test with false.
 */
#include "scan/lister_page_test.h"

#include <algorithm>

#include "scan/page_header.h"

namespace fendral {

namespace {

constexpr std::uint8_t kLastListedPageType = 17;
constexpr std::uint8_t kMaxPageTopByte = 9;
constexpr int kByte2At = 2;
// Each top byte sits three bytes into its four-byte field.
constexpr int kPrevTopByteAt = kPrevPageAt + 3;
constexpr int kNextTopByteAt = kNextPageAt + 3;
constexpr int kPageTopByteAt = kPageNumberAt + 3;
// The file id of the previous page, bytes 12 and 13.
constexpr int kPrevFileIdAt = 12;

}  // namespace

bool isListerPage(const ListerPageTest& test, Probe probe) {
  const std::uint8_t* b = probe.data();
  if (headerVersion(b) != 1 || fileIdOf(b) != 1) return false;
  // Page types above 17 fail for every member; only the lower bound comes from the test.
  if (pageType(b) < test.minPageType || pageType(b) > kLastListedPageType) return false;
  if (b[kByte2At] > test.maxByte2) return false;
  if (b[kPrevTopByteAt] > test.maxLinkTopByte || b[kNextTopByteAt] > test.maxLinkTopByte) return false;
  if (b[kPageTopByteAt] > kMaxPageTopByte) return false;
  // Only members with testsPrevFileId look at bytes 12 and 13.
  if (test.testsPrevFileId && (b[kPrevFileIdAt] > 1 || b[kPrevFileIdAt + 1] != 0)) return false;
  const auto quiet = probe.subspan(kQuietBytesAt, kQuietBytes);
  return std::all_of(quiet.begin(), quiet.end(), [](std::uint8_t v) { return v == 0; });
}

// A passing probe's top byte is at most 9, so its number is below 10 x 2^24 and fits 32 bits.
std::int32_t listerPageNumber(Probe probe) { return static_cast<std::int32_t>(pageNumberOf(probe.data())); }

}  // namespace fendral
