#include <gtest/gtest.h>

#include "sources/disk_geometry.h"

namespace fendral {
namespace {

TEST(DiskGeometryTest, ProductIsExactlyTheSectorCount) {
  const std::uint64_t cases[] = {
      1, 63, 64, 2097152, 1048576,
      1953525168,                  // a 1 TB disk
      536870912,                   // 256 GiB
      2147483647,                  // prime below 2^31
      2147483648,                  // 2^31
      2147483659ull,               // prime above 2^31
      135291469824ull,             // 63 x 255 x 2^23: the classic limit of 32-bit cylinders x tracks
      1ull << 40,                  // 512 TiB: more sectors per track
      1000000000000ull,
      2199023255558ull,            // 2 x 19 x 57869033041: no divisor keeps cylinders x tracks below 2^31
  };
  for (std::uint64_t n : cases) {
    const DISK_GEOMETRY g = geometryOfSectors(n);
    SCOPED_TRACE(n);
    ASSERT_GT(g.TracksPerCylinder, 0);
    ASSERT_GT(g.SectorsPerTrack, 0);
    EXPECT_EQ(static_cast<std::uint64_t>(g.Cylinders) * g.TracksPerCylinder * g.SectorsPerTrack, n);
    EXPECT_EQ(g.BytesPerSector, 512);
    // The 32-bit product Cylinders x tracks of the window holds it whenever a divisor allows.
    if (n != 2147483659ull && n != 2199023255558ull) {
      EXPECT_LT(static_cast<std::uint64_t>(g.Cylinders) * g.TracksPerCylinder, 1ull << 31);
    }
    EXPECT_LT(std::int64_t{g.SectorsPerTrack} * 512, std::int64_t{1} << 31);
  }
}

TEST(DiskGeometryTest, EmptyDiskHasNoCylinders) {
  const DISK_GEOMETRY g = geometryOfSectors(0);
  EXPECT_EQ(g.Cylinders * g.TracksPerCylinder * g.SectorsPerTrack, 0);
}

}  // namespace
}  // namespace fendral
