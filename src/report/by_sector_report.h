#pragma once
// The by-sector report of FragTable rows 0 to FragCount: keeps and numbers
// the rows (rewriting their FragEndSector and FragSerial), lists the database
// file paths of page 32 and writes FragListFile, FragListFileCu8 and
// FragSaltFile, all three or none.
#include <QString>

#include "report/report_core.h"
#include "scan/frag_table.h"
#include "sources/variant.h"

namespace fendral {

class SystemTree;

// What the report works on, taken once when it starts.
struct BySectorReportInputs {
  Variant variant = Variant::Sector2026Wide;
  QString CaptionTag;
  QString sourceText;  // the source read for page 32 and named in the file names
  double keepBound = 0;  // rows starting beyond it are dropped
  bool cu8Rows = true;   // false when the alignment is exactly 8
  QString batchText, minPageNoText, sourceTagText;  // the file names
  // The scan range and the sectors of the last hand-over, for FragSaltFile.
  QString startSectorText, endSectorText, text62, text61;
};

struct BySectorReportResult : ReportResult {
  // Kept rows whose page 32 was read for its path.
  std::int64_t pathsListed = 0;
};

BySectorReportResult runBySectorReport(FragTable& table, const BySectorReportInputs& in, const SystemTree& tree,
                                       ReportHost& host, FileOps& ops = systemFileOps());

}  // namespace fendral
