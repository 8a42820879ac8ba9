/*
 * Checks the two page-header tests, isClusterPage against a maximum file id and
 * isPrimaryClusterPage, starting each case from one 512-byte header that passes both and changing
 * one or two bytes. Each case lists what both tests should return, so the table shows where the
 * two tests differ. It also checks that clusterPageNumber reads bytes 32 to 35 as one
 * little-endian number.
 */
#include "scan/cluster_probe.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "sources/bytes.h"

namespace fendral {
namespace {

using Probe = std::array<std::uint8_t, 512>;

// A page header that passes both tests: page 5 of file 1, type 1.
Probe plainPage() {
  // Zero-filled so that every byte the case does not set is 0; setting any byte from 64 to 95
  // fails both tests.
  Probe p{};
  p[0] = 1;
  p[1] = 1;
  // Page 5 goes in bytes 32 to 35, little-endian. It must be nonzero because page 0 of type 1
  // fails the live test.
  putLe32(p.data(), 32, 5);
  // Byte 36 is the file id. Among these cases the primary test passes only with file id 1,
  // whatever the maximum.
  p[36] = 1;
  return p;
}

struct ProbeCase {
  const char* what;
  std::function<void(std::uint8_t*)> change;
  // Compared with byte 36. An id equal to the maximum passes and one above it fails, while a
  // maximum of 1.5 still lets file id 2 pass.
  double maxFileId;
  bool live;     // the cluster sweep's test
  bool primary;  // the older sweep's test
};

TEST(ClusterProbeTest, PageTests) {
  // Used by the cases that only vary maxFileId or test the plain page as built.
  const auto none = [](std::uint8_t*) {};
  const ProbeCase cases[] = {
      {"plain page", none, 10, true, true},
      {"header version 2", [](std::uint8_t* p) { p[0] = 2; }, 10, false, false},
      {"file id 10 with a maximum of 10", [](std::uint8_t* p) { p[36] = 10; }, 10, true, false},
      {"file id 11 with a maximum of 10", [](std::uint8_t* p) { p[36] = 11; }, 10, false, false},
      {"file id 1 with a maximum of 0", none, 0, false, true},
      {"file id 2 with a maximum of 1.5", [](std::uint8_t* p) { p[36] = 2; }, 1.5, true, false},
      {"file id 0", [](std::uint8_t* p) { p[36] = 0; }, 10, false, false},
      {"a byte of 64 to 95 set", [](std::uint8_t* p) { p[95] = 1; }, 10, false, false},
      {"page type 0", [](std::uint8_t* p) { p[1] = 0; }, 10, false, true},
      {"page type 200", [](std::uint8_t* p) { p[1] = 200; }, 10, true, true},
      {"page 0 of type 1", [](std::uint8_t* p) { p[32] = 0; }, 10, false, true},
      {"page 0 of type 15 (file header)",
       [](std::uint8_t* p) {
         // Page 0 passes the live test only with type 15.
         p[32] = 0;
         p[1] = 15;
       },
       10, true, true},
      {"page 2^24: bytes 32 to 34 zero", [](std::uint8_t* p) { putLe32(p, 32, 1u << 24); }, 10, false, false},
      {"page number high byte 19", [](std::uint8_t* p) { p[35] = 19; }, 10, true, false},
      {"page number high byte 20", [](std::uint8_t* p) { p[35] = 20; }, 10, false, false},
      {"next page high byte 19", [](std::uint8_t* p) { p[19] = 19; }, 10, true, false},
      {"next page high byte 20", [](std::uint8_t* p) { p[19] = 20; }, 10, false, false},
      {"previous page high byte 19", [](std::uint8_t* p) { p[11] = 19; }, 10, true, false},
      {"previous page high byte 20", [](std::uint8_t* p) { p[11] = 20; }, 10, false, false},
  };
  // Each case changes a fresh copy of plainPage, so the changes of earlier cases do not pile up.
  for (const ProbeCase& c : cases) {
    Probe p = plainPage();
    c.change(p.data());
    // The case's text names which row failed.
    EXPECT_EQ(isClusterPage(p.data(), c.maxFileId), c.live) << c.what;
    EXPECT_EQ(isPrimaryClusterPage(p.data()), c.primary) << c.what;
  }
}

TEST(ClusterProbeTest, PageNumberIsBytes32To35) {
  Probe p = plainPage();
  // The high byte 0x13 is 19, the highest that the live test still accepts in the cases above.
  putLe32(p.data(), 32, 0x1312'3456);
  EXPECT_EQ(clusterPageNumber(p.data()), 0x1312'3456);
}

}  // namespace
}  // namespace fendral
