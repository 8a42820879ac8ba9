#pragma once
// Which report the by-sector road makes once its sweep is over.
namespace fendral {

enum class RoadEndReport {
  None,           // every stored row went out in a batch already
  Final,          // no batch was handed over: the report of rows 0 to FragCount
  RemainingRows,  // the rows stored after the last hand-over, as one more batch
};

// batchesHandedOver: what the sweep itself counted (not the text of its box,
// which the keyboard can reach); FragCount: the last row of the current batch.
RoadEndReport roadEndReport(int batchesHandedOver, double FragCount);

}  // namespace fendral
