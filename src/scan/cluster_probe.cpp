/*
 * Tests one 4 KiB probe for a page header in two ways: the live test checks the header version, a
 * file id from 1 up to the plan's maximum, zero quiet bytes, the page number and type, and bounded
 * high bytes; the primary test accepts file id 1 only, with zero high bytes.
 */
#include "scan/cluster_probe.h"

#include <algorithm>

#include "scan/page_header.h"

namespace fendral {

namespace {

// The high bytes of the page number and of the two links stay below this.
constexpr std::uint8_t kHighByteLimit = 20;

bool quietBytesAreZero(const std::uint8_t* probe) {
  const std::uint8_t* quiet = probe + kQuietBytesAt;
  return std::all_of(quiet, quiet + kQuietBytes, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

bool isClusterPage(const std::uint8_t* probe, double maxFileId) {
  if (headerVersion(probe) != 1) return false;
  const std::uint8_t fileId = fileIdOf(probe);
  // With maxFileId 3, ids 1 to 3 pass and 4 fails, since 4 < 4 is false; a NaN maximum rejects
  // every id.
  if (fileId == 0 || !(fileId < maxFileId + 1)) return false;
  if (!quietBytesAreZero(probe)) return false;
  const std::uint8_t type = pageType(probe);
  // The three low bytes of the page number summing to zero means page number 0, allowed only for
  // the file header page type.
  const bool numbered = probe[kPageNumberAt] + probe[kPageNumberAt + 1] + probe[kPageNumberAt + 2] > 0;
  if (!numbered && type != kFileHeaderPageType) return false;
  if (type == 0) return false;
  return probe[kPageNumberAt + 3] < kHighByteLimit && probe[kNextPageAt + 3] < kHighByteLimit &&
         probe[kPrevPageAt + 3] < kHighByteLimit;
}

bool mayBePrimaryClusterPage(const std::uint8_t* probe) {
  return headerVersion(probe) == 1 && fileIdOf(probe) == 1;
}

bool isPrimaryClusterPage(const std::uint8_t* probe) {
  return mayBePrimaryClusterPage(probe) && quietBytesAreZero(probe) && probe[kPrevPageAt + 3] == 0 &&
         probe[kNextPageAt + 3] == 0 && probe[kPageNumberAt + 3] == 0;
}

double clusterPageNumber(const std::uint8_t* probe) { return pageNumberOf(probe); }

}  // namespace fendral
