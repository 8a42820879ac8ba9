// The header tests of the older page listers and range scanners, side by side.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "scan/lister_page_test.h"

namespace fendral {
namespace {

// A probe that every member takes as a page: page 300 of type 1.
std::array<std::uint8_t, PROBE_BYTES> plainPage() {
  // Zero-filled, so every header byte not set here is 0: bytes 0 and 1 set header version 1 and
  // page type 1, bytes 32 and 33 give page number 0x2C + 256 * 0x01 = 300, and byte 36 is file id
  // 1; bytes 64 to 95 stay zero, which the table below shows every member requires.
  std::array<std::uint8_t, PROBE_BYTES> p{};
  p[0] = 1;
  p[1] = 1;
  p[32] = 0x2C;
  p[33] = 0x01;
  p[36] = 1;
  for (int b = 96; b < PROBE_BYTES; ++b) p[b] = 0xA5;  // the body is not looked at
  return p;
}

// One row of the table: a change applied to the plain page and the verdict expected from each
// member, in the order the loop asks them; the disk column covers both the 4K and the 8K disk
// lister, which share kDiskPagesTest.
struct HeaderCase {
  const char* what;
  std::function<void(std::uint8_t*)> change;
  // ScanDiskPages4K and 8K, ScanDiskPagesBySector, ScanRangePages4K, ScanRangePagesBySector
  bool disk, diskBySector, range4K, rangeBySector;
};

// Read the columns against each other: a type 0 page is taken only by the disk listers, byte 2 = 5
// is refused only by the by-sector range scanner, a previous or next page top byte of 1 to 9 is
// refused only by the 4K range scanner, and byte 12 = 2 or byte 13 = 1 is taken only by that
// scanner; top bytes of 10 are refused by all four.
TEST(ListerHeaderTest, EachMemberTakesThePagesOfItsColumn) {
  const HeaderCase cases[] = {
      {"plain page", [](std::uint8_t*) {}, true, true, true, true},
      {"header version 2", [](std::uint8_t* p) { p[0] = 2; }, false, false, false, false},
      {"file id 2", [](std::uint8_t* p) { p[36] = 2; }, false, false, false, false},
      {"a byte of 64 to 95 set", [](std::uint8_t* p) { p[95] = 1; }, false, false, false, false},
      {"byte 64 set", [](std::uint8_t* p) { p[64] = 0x80; }, false, false, false, false},
      {"page type 0", [](std::uint8_t* p) { p[1] = 0; }, true, false, false, false},
      {"page type 17", [](std::uint8_t* p) { p[1] = 17; }, true, true, true, true},
      {"page type 18", [](std::uint8_t* p) { p[1] = 18; }, false, false, false, false},
      {"byte 2 = 4", [](std::uint8_t* p) { p[2] = 4; }, true, true, true, true},
      {"byte 2 = 5", [](std::uint8_t* p) { p[2] = 5; }, true, true, true, false},
      {"previous page top byte 1", [](std::uint8_t* p) { p[11] = 1; }, true, true, false, true},
      {"previous page top byte 9", [](std::uint8_t* p) { p[11] = 9; }, true, true, false, true},
      {"previous page top byte 10", [](std::uint8_t* p) { p[11] = 10; }, false, false, false, false},
      {"next page top byte 1", [](std::uint8_t* p) { p[19] = 1; }, true, true, false, true},
      {"next page top byte 10", [](std::uint8_t* p) { p[19] = 10; }, false, false, false, false},
      {"page number top byte 9", [](std::uint8_t* p) { p[35] = 9; }, true, true, true, true},
      {"page number top byte 10", [](std::uint8_t* p) { p[35] = 10; }, false, false, false, false},
      {"page number 0 of a data page", [](std::uint8_t* p) { p[32] = p[33] = 0; }, true, true, true, true},
      {"byte 12 = 1", [](std::uint8_t* p) { p[12] = 1; }, true, true, true, true},
      {"byte 12 = 2", [](std::uint8_t* p) { p[12] = 2; }, false, false, true, false},
      {"byte 13 = 1", [](std::uint8_t* p) { p[13] = 1; }, false, false, true, false},
  };
  // Each case starts from a fresh plain page, so one change never carries into the next case.
  for (const HeaderCase& c : cases) {
    auto bytes = plainPage();
    c.change(bytes.data());
    // All four members judge the same probe, and c.what names the failing row in the message.
    const Probe probe(bytes);
    EXPECT_EQ(isListerPage(kDiskPagesTest, probe), c.disk) << c.what;
    EXPECT_EQ(isListerPage(kDiskPagesBySectorTest, probe), c.diskBySector) << c.what;
    EXPECT_EQ(isListerPage(kRangePages4KTest, probe), c.range4K) << c.what;
    EXPECT_EQ(isListerPage(kRangePagesBySectorTest, probe), c.rangeBySector) << c.what;
  }
}

TEST(ListerHeaderTest, PageNumberIsBytes32To35) {
  auto bytes = plainPage();
  bytes[34] = 0x10;
  bytes[35] = 0x09;
  // Bytes 32 to 35 read little-endian: 0x2C, 0x01, 0x10 and 0x09 give 0x0910012C.
  EXPECT_EQ(listerPageNumber(Probe(bytes)), 0x0910012C);
}

}  // namespace
}  // namespace fendral
