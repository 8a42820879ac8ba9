#pragma once
// The fragment table: ten parallel columns of 2,000,001 rows, made once with the
// window. The columns are zero-filled pages from the system, so a column that a
// road never writes costs no memory.
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>

#include "scan/fragment.h"
#include "scan/run_grouping.h"

namespace fendral {

inline constexpr int FRAG_TABLE_BOUND = 2'000'000;
inline constexpr int FRAG_BATCH_LIMIT = 600'000;

class TableColumn {
 public:
  explicit TableColumn(std::size_t rows);
  double& operator[](std::size_t row) { return data_.get()[row]; }
  double operator[](std::size_t row) const { return data_.get()[row]; }
  double* data() { return data_.get(); }

 private:
  struct Free {
    void operator()(double* p) const { std::free(p); }
  };
  std::unique_ptr<double, Free> data_;
};

struct FragTable {
  static constexpr std::size_t kRows = FRAG_TABLE_BOUND + 1;
  TableColumn FragFirstPage{kRows};
  TableColumn FragLastPage{kRows};
  TableColumn FragStartSector{kRows};
  TableColumn FragEndSector{kRows};
  TableColumn FragSerial{kRows};
  TableColumn FragObjectId{kRows};
  TableColumn FragFileId{kRows};
  TableColumn FragMaxPrevPage{kRows};
  TableColumn FragMaxNextPage{kRows};
  TableColumn FragPageAtMaxNext{kRows};
  // Index of the last row of the current batch; -1 when there is none.
  double FragCount = 0;
};

// Operations on the table as a whole. The two that visit many rows yield after
// each row, as the window expects; they are instantiated for NoYield and Yielder.

// Start of a by-sector scan: every row loses its first page, last page and
// object id (-1); FragCount -1.
template <class YieldFn>
void emptyForScan(FragTable& table, YieldFn& yield);
// Row FragCount + 1 takes the fragment; FragCount grows by one.
void storeFragment(FragTable& table, const Fragment& fragment);
// A batch is handed over as soon as FragCount exceeds the batch limit
// (FRAG_BATCH_LIMIT: rows 0 to 600,001). Tests pass smaller limits.
bool batchIsFull(const FragTable& table, int batchLimit = FRAG_BATCH_LIMIT);
// The highest batch number the reports of a by-sector sweep over `sectors`
// sectors can carry: no two fragments start at one sector, a batch is handed
// over at batchLimit + 2 of them, and the rows left after the last hand-over
// are one more. 0 when no batch can be handed over: the sweep's one report.
double lastBatchNo(double sectors, int batchLimit = FRAG_BATCH_LIMIT);
// After a hand-over: rows 0 to batchLimit + 1 lose their first and last page
// (-1); FragCount -1.
template <class YieldFn>
void emptyAfterHandOver(FragTable& table, YieldFn& yield, int batchLimit = FRAG_BATCH_LIMIT);
// By-cluster buttons: the four position columns of rows 0 to RUN_INIT_LAST
// become -10, which the reports read as no fragment; FragCount stays.
void resetForClusterScan(FragTable& table);

// The sink of the by-sector sweep: stores each fragment and calls handOver
// right after the row that makes the batch full. handOver reports the batch
// and ends with emptyAfterHandOver.
class FragTableSink : public FragmentSink {
 public:
  FragTableSink(FragTable& table, std::function<void()> handOver, int batchLimit = FRAG_BATCH_LIMIT);
  void take(const Fragment& fragment) override;

 private:
  FragTable& table_;
  std::function<void()> handOver_;
  int batchLimit_;
};

// The run table of the cluster sweep.
struct RunTable {
  static constexpr std::size_t kRows = FRAG_TABLE_BOUND + 1;
  TableColumn ScanRunPage{kRows};
  TableColumn ScanRunSector{kRows};
  TableColumn ScanRunEndSector{kRows};

  RunColumns columns() {
    return {{ScanRunPage.data(), kRows}, {ScanRunSector.data(), kRows}, {ScanRunEndSector.data(), kRows}};
  }
};

}  // namespace fendral
