#pragma once
// The by-cluster report of FragTable rows 0 to FragLastRow: keeps the rows that
// lie within the scan's end sector and whose first sector starts a page,
// numbers them (rewriting their FragEndSector and FragSerial), reads every page
// of each again for its link pointers and file ids, lists the database file
// paths of page 32 in plain text and writes FragSaltFile and FragListFile,
// both or none.
#include <QString>

#include "report/report_core.h"
#include "report/table_passes.h"
#include "scan/frag_table.h"
#include "sources/variant.h"

namespace fendral {

class SystemTree;

// What the report works on, taken once when it starts: what every export of
// the table works on.
using ByClusterReportInputs = TableExportInputs;

struct ByClusterReportResult : TableExportResult {
  // As the summary shows them.
  ReportCounts counts;
};

ByClusterReportResult runByClusterReport(FragTable& table, const ByClusterReportInputs& in, const SystemTree& tree,
                                         ReportHost& host, FileOps& ops = systemFileOps());

}  // namespace fendral
