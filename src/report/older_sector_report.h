#pragma once
// The older by-sector export of FragTable rows 0 to FragLastRow (ok1_Click):
// keeps the rows that lie within the end sector and start a page, one-page
// fragments only below a page number and with a file id below 256, and writes
// their four position fields to FragListFile and the salt with the summary to
// FragSaltFile, both or none, under a name prefix of its own. FragTable is
// only read; the progress is shown in the status box.
#include <QString>
#include <cstdint>
#include <optional>

#include "report/report_core.h"
#include "report/table_passes.h"

namespace fendral {

// A one-page fragment is kept only when its page number is below this.
inline constexpr double ONE_PAGE_FIRST_LIMIT = 1'310'720;

// The table test: a fragment that is there (its four values sum above 0),
// starts within the keep bound and, with one page only, below ONE_PAGE_FIRST_LIMIT.
bool passesTableTest(const FragRowValues& row, double keepBound);
// The test of the fragment's first sector: a page header (version 1) and, for a
// fragment of one page, a file id whose high byte (byte 37) is 0 or 1.
bool passesFirstSectorTest(const std::uint8_t* sector, const FragRowValues& row);

// The progress label deciphered: it stands before every progress text.
QString tableExportProgressLabel();
// The progress text at row i of rows 0 to n, when that row shows one: with
// q = i x 10,000 \ n, the label and q / 100 (per cent) every 100 rows while
// n <= 10,000, the label and q / 1,000 every 1,000 rows from n = 10,000 on.
std::optional<QString> tableExportProgressText(const QString& label, double i, double n);

TableExportResult runOlderSectorReport(const FragTable& table, const TableExportInputs& in, const SystemTree& tree,
                                       ReportHost& host, FileOps& ops = systemFileOps());

}  // namespace fendral
