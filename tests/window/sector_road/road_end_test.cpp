#include <gtest/gtest.h>

#include "window/sector_road/road_end.h"

namespace fendral {
namespace {

TEST(RoadEndReportTest, FollowsTheScansOwnBatchCount) {
  const struct {
    int batches;
    double FragCount;
    RoadEndReport report;
  } cases[] = {
      {0, -1, RoadEndReport::Final},  // nothing found: the report still says so
      {0, 41, RoadEndReport::Final},
      {1, -1, RoadEndReport::None},   // every row went out with the batch
      {1, 0, RoadEndReport::RemainingRows},
      {3, 599'999, RoadEndReport::RemainingRows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.batches << " batches, FragCount " << c.FragCount);
    EXPECT_EQ(roadEndReport(c.batches, c.FragCount), c.report);
  }
}

}  // namespace
}  // namespace fendral
