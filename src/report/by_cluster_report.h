#pragma once
// The by-cluster report of FragTable rows 0 to FragLastRow: keeps the rows that
// lie within the scan's end sector and whose first sector starts a page,
// numbers them (rewriting their FragEndSector and FragSerial), reads every page
// of each again for its link pointers and file ids, lists the database file
// paths of page 32 in plain text and writes FragSaltFile and FragListFile,
// both or none.
#include <QString>

#include "report/report_core.h"
#include "scan/frag_table.h"
#include "sources/variant.h"

namespace fendral {

class SystemTree;

// What the report works on, taken once when it starts.
struct ByClusterReportInputs {
  Variant variant = Variant::Sector2026Wide;
  QString CaptionTag;
  QString sourceText;       // Text3: every sector read, and the file names
  QString alternativeText;  // Combo1: the page reads when the source text is empty
  double keepBound = 0;     // leading number of Text9: rows starting beyond it are dropped
  QString lastRowText;      // FragLastRow (Text16)
  QString sourceTagText;    // Text33, for the file names
  // The scan range, for FragSaltFile.
  QString startSectorText, endSectorText;
};

struct ByClusterReportResult : ReportResult {
  // The largest FragLastPage of the rows walked (0 when none is above 0): Text35.
  double MaxLastPage = 0;
  // Rows whose page 32 was read for its path.
  std::int64_t pathsListed = 0;
  // As the summary shows them.
  ReportCounts counts;
};

// FragLastRow as a row bound: its leading number rounded half to even, no
// further than the table's last row; below 0 walks no row.
double clusterLastRow(const QString& lastRowText);

ByClusterReportResult runByClusterReport(FragTable& table, const ByClusterReportInputs& in, const SystemTree& tree,
                                         ReportHost& host, FileOps& ops = systemFileOps());

}  // namespace fendral
