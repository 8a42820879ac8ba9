#include "window/sector_road/road_end.h"

namespace fendral {

RoadEndReport roadEndReport(int batchesHandedOver, double FragCount) {
  if (batchesHandedOver <= 0) return RoadEndReport::Final;
  // Reporting them under the last batch number would replace that batch's files.
  return FragCount >= 0 ? RoadEndReport::RemainingRows : RoadEndReport::None;
}

}  // namespace fendral
