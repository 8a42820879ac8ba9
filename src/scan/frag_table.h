#pragma once
// The fragment table: ten parallel columns of 2,000,001 rows, made once with the
// window. The columns are zero-filled pages from the system, so a column that a
// road never writes costs no memory.
#include <cstddef>
#include <cstdlib>
#include <memory>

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

// The run table of the cluster sweep.
struct RunTable {
  static constexpr std::size_t kRows = FRAG_TABLE_BOUND + 1;
  TableColumn ScanRunPage{kRows};
  TableColumn ScanRunSector{kRows};
  TableColumn ScanRunEndSector{kRows};
};

}  // namespace fendral
