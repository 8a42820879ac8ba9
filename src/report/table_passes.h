#pragma once
// What the exports of FragTable rows 0 to FragLastRow do alike: the rows they
// walk, the largest last page, the count pass, the PathList pass and the note
// of reads that failed.
#include <QString>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <optional>

#include "report/cp936_text.h"
#include "report/report_batch.h"
#include "report/report_core.h"
#include "report/report_names.h"
#include "report/report_rows.h"
#include "scan/frag_table.h"
#include "sources/variant.h"

namespace fendral {

class Page32Reader;
class SystemTree;
struct ReadFaults;

// What the exports of FragTable rows 0 to FragLastRow work on, taken once when they start.
struct TableExportInputs {
  Variant variant = Variant::Sector2026Wide;
  QString CaptionTag;
  QString sourceText;       // Text3: every sector read, and the file names
  QString alternativeText;  // Combo1: the page reads when the source text is empty
  double keepBound = 0;     // leading number of Text9: rows starting beyond it are dropped
  QString lastRowText;      // FragLastRow (Text16)
  QString sourceTagText;    // Text33, for the file names where they carry it
  // The scan range, for FragSaltFile.
  QString startSectorText, endSectorText;
};

struct TableExportResult : ReportResult {
  // The largest FragLastPage of the rows walked (0 when none is above 0): Text35.
  double MaxLastPage = 0;
  std::int64_t pathsListed = 0;  // fragments whose page 32 was read for its path
};

// The last row FragLastRow's text asks for: its leading number rounded half to
// even (below 0: no row). Nothing when that row lies beyond the table.
std::optional<double> fragLastRow(QStringView text);
// The same for an export: beyond the table, the status box says so and the
// export goes no further.
std::optional<double> exportLastRow(ReportHost& host, QStringView lastRowText);
// The last row of an export of the table, as exportLastRow, when every row 0
// to it has its page span in range (pageSpanInRange); otherwise the status box
// names the first that does not and the export goes no further.
std::optional<double> exportTableRows(ReportHost& host, const FragTable& table, QStringView lastRowText);

// The position columns of row i: First, Last, Start and End as the scan stored them.
FragRowValues tableRowValues(const FragTable& table, std::size_t i);

// The largest FragLastPage of rows 0 to lastRow; 0 when none is above 0.
double maxLastPage(const FragTable& table, double lastRow);

// The count pass over rows 0 to lastRow, kept or not: DbFileCount gains the
// rows that begin with page 0 on a file header page (page type 15 in their
// first sector), FragPageTotal the pages of every row with Last >= First.
// Yields after each row's file header test, and also before it when
// yieldFirst. False when a yield stopped the report.
bool countTableRows(ReportRun& run, const FragTable& table, double lastRow, Page32Reader& sectors, bool yieldFirst);

// The PathList pass over rows 1 to lastRow (row 0 never), kept or not: for
// every row holding page 32, a yield, then line(path read from page 32, row
// values, row index) is appended to run.PathList. False when a yield stopped the report.
using PathLineFn = std::function<QString(const QString& path, const FragRowValues& row, std::size_t i)>;
bool listTablePaths(ReportRun& run, const FragTable& table, double lastRow, Page32Reader& sectors,
                    const PathLineFn& line);

// Appends to the status box how many reads of the source failed, the sectors
// they could not read and why the first failed.
void tellReadFaults(ReportHost& host, const ReadFaults& faults);

// How an export of the table ends once its rows are in the list file.
struct TableExportEnd {
  double countLastRow = -1;       // the last row of the count pass
  bool yieldBeforeCount = false;  // the count pass yields before each row too
  PathLineFn pathLine;
  bool scramblePathList = true;
  bool listLineEnd = true;                 // the list file ends with the CR LF of its print
  QString startSectorText, endSectorText;  // the scan range for FragSaltFile
};

// The end of an export of these inputs, its PathList lines made by pathLine:
// the count pass goes to the leading number of FragLastRow, not rounded.
TableExportEnd tableExportEnd(const TableExportInputs& in, PathLineFn pathLine);

// The count pass, the summary, the PathList pass over rows 1 to lastRow, the
// note of failed reads (faults: those of the export's other readers; the reads
// of `sectors` are added); then the PathList (scrambled unless the end says not)
// after the rows of `list`,
// FragSaltFile (SaltText, the summary, the scan range) and both files written,
// or neither.
ReportEnd finishTableExport(ReportRun& run, const FragTable& table, double lastRow, const ReportFileNames& names,
                            Page32Reader& sectors, ReadFaults& faults, Cp936Text& list, const TableExportEnd& end,
                            FileOps& ops);

}  // namespace fendral
