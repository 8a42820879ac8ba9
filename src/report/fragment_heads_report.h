#pragma once
// The oldest by-cluster export (AnalyzeFragmentHeads): the older by-cluster
// export with names and keys of its own, no one-page fragments, only the first
// two pages of each fragment read, FragSerial left alone, a PathList line
// without a serial, and FragListFile written without any line end.
#include "report/older_cluster_report.h"

namespace fendral {

// The rows FragListFile can hold: the scrambled PathList takes the entry
// after the last row, and entries are counted from 0 to this bound.
inline constexpr std::int64_t FRAG_ROW_LIST_BOUND = 10'000'000;

struct FragmentHeadsResult : TableExportResult {
  std::int64_t FragRowCount = 0;  // rows written: Text40
};

// rowListBound: the last entry of the row list (FRAG_ROW_LIST_BOUND; tests
// make it small). More rows than it holds are refused with a clear text and
// no file is written.
FragmentHeadsResult runFragmentHeadsReport(const FragTable& table, const TableExportInputs& in, const SystemTree& tree,
                                           ReportHost& host, FileOps& ops = systemFileOps(),
                                           std::int64_t rowListBound = FRAG_ROW_LIST_BOUND);

}  // namespace fendral
