#pragma once
// The oldest export (ok_Click): the rows of the run list (aserty) instead of
// FragTable. A row whose first-page and last-page texts differ is kept unread;
// a one-page row is decided by six rules on its first sector. Four position
// fields per row, no progress, a PathList of every row holding page 32 from
// one sector, and FragSaltFile with the salt alone; both files or none.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "report/report_core.h"
#include "sources/variant.h"

namespace fendral {

class SystemTree;

// One row of the run list: the texts of its four columns (first page, last
// page, start sector, end sector).
using RunListCells = std::array<QString, 4>;

struct RunListExportInputs {
  Variant variant = Variant::Sector2026Wide;
  QString CaptionTag;
  QString sourceText;  // Text3: every sector read, and the file names
  std::vector<RunListCells> rows;
};

struct RunListExportResult : ReportResult {
  std::int64_t pathsListed = 0;  // rows whose page 32 was read for its path
};

// The six rules for a row of one page, on its first sector, in their order;
// the first that applies decides:
// page number 1: drop; bytes 4 to 7 "LVAL": drop; page type 15 with page
// number 0: keep; page number 0: drop; byte 32 is 0: keep; bytes 32, 16 and 8
// equal with byte 33 equal to byte 17: drop; otherwise keep.
bool keepsOnePageRow(const std::uint8_t* sector);

// Every cell must hold a number as a whole, and the page cells of a row may lie
// no further apart than page ids can (pageSpanInRange): a row that breaks
// either is refused with a clear text in the status box and no file is written.
RunListExportResult runRunListReport(const RunListExportInputs& in, const SystemTree& tree, ReportHost& host,
                                     FileOps& ops = systemFileOps());

}  // namespace fendral
