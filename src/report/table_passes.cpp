/*
 * Holds the steps shared by the exports of FragTable rows. These are reading and checking
 * FragLastRow, taking one row's position values, the count and PathList passes, and the closing
 * sequence. finishTableExport fixes the order: the count pass, the summary, the PathList pass,
 * closing the reader and reporting its faults, then the list file and the salt file. Both passes
 * yield to the run and return false when it stops, and the caller then ends with CutShort.
 */
#include "report/table_passes.h"

#include <algorithm>
#include <utility>

#include "report/page32_reader.h"
#include "report/report_core.h"
#include "report/report_texts.h"
#include "scan/page_header.h"
#include "sources/number_texts.h"

namespace fendral {

std::optional<double> fragLastRow(QStringView text) {
  // The number is rounded half to even before the bound check, and any value below -1 becomes -1:
  // "2.5" asks for row 2, and "-7" for no row.
  const double n = roundHalfEven(leadingNumber(text));
  if (n > FRAG_TABLE_BOUND) return std::nullopt;
  return std::max(n, -1.0);
}

std::optional<double> exportLastRow(ReportHost& host, QStringView lastRowText) {
  const std::optional<double> n = fragLastRow(lastRowText);
  // The status text repeats the rounded number without the clamp, so a value beyond the bound is
  // shown as it was asked.
  if (!n) host.setStatusText(lastRowBeyondTableText(roundHalfEven(leadingNumber(lastRowText)), FRAG_TABLE_BOUND));
  return n;
}

std::optional<double> exportTableRows(ReportHost& host, const FragTable& t, QStringView lastRowText) {
  const std::optional<double> n = exportLastRow(host, lastRowText);
  if (!n) return n;
  // Every row from 0 to n is checked before any sector is read, so an export refused here has
  // touched no sector.
  for (double i = 0; i <= *n; ++i) {
    const FragRowValues v = tableRowValues(t, static_cast<std::size_t>(i));
    if (!pageSpanInRange(v)) {
      host.setStatusText(pageSpanOutOfRangeText(QStringLiteral("碎片表第") + spacedDecimalText(i), decimalText(v.First),
                                                decimalText(v.Last)));
      return std::nullopt;
    }
  }
  return n;
}

FragRowValues tableRowValues(const FragTable& t, std::size_t i) {
  return {
      .First = t.FragFirstPage[i], .Last = t.FragLastPage[i], .Start = t.FragStartSector[i], .End = t.FragEndSector[i]};
}

double maxLastPage(const FragTable& t, double lastRow) {
  // Because the maximum starts at 0, a set of rows whose last pages are all 0 or below gives 0.
  double max = 0;
  for (double i = 0; i <= lastRow; ++i) max = std::max(max, t.FragLastPage[static_cast<std::size_t>(i)]);
  return max;
}

bool countTableRows(ReportRun& run, const FragTable& t, double lastRow, Page32Reader& sectors, bool yieldFirst) {
  const auto countRow = [&](double i) {
    if (yieldFirst && run.yieldStops()) return false;
    const FragRowValues v = tableRowValues(t, static_cast<std::size_t>(i));
    // Only a row that begins with page 0 can count as a file: the others need no read.
    if (v.First == 0 && pageType(readSector(sectors, v.Start).data()) == kFileHeaderPageType)
      ++run.counts.DbFileCount;
    // A second yield after the file header read lets a slow read stop the pass before the row's
    // pages are added.
    if (run.yieldStops()) return false;
    run.counts.addPages(v.First, v.Last);
    return true;
  };
  return run.walkRows(lastRow, countRow).end != ReportEnd::CutShort;
}

bool listTablePaths(ReportRun& run, const FragTable& t, double lastRow, Page32Reader& sectors, const PathLineFn& line) {
  // The pass starts at row 1, so row 0 never gets a PathList line, even when it holds page 32.
  for (double i = 1; i <= lastRow; ++i) {
    const auto r = static_cast<std::size_t>(i);
    const FragRowValues v = tableRowValues(t, r);
    if (!holdsPage32(v)) continue;
    if (run.yieldStops()) return false;
    // The yield comes before the page 32 read, so a stop never leaves a half-built line.
    run.PathList += line(sectors.pathAt(page32Sector(v)), v, r);
    ++run.pathsListed;
  }
  return true;
}

void tellReadFaults(ReportHost& host, const ReadFaults& faults) {
  // With no failed read, the status box is left as it is.
  if (faults.count == 0) return;
  host.setStatusText(host.statusText() + (faults.sectors.empty()
                                              ? sourceUnreadText(faults.count, faults.first)
                                              : sourceUnreadSectorsText(faults.count, faults.sectors, faults.first, faults.skipped)));
}

TableExportEnd tableExportEnd(const TableExportInputs& in, PathLineFn pathLine) {
  TableExportEnd end;
  // The count pass takes leadingNumber's value as it comes, unrounded and unclamped, unlike the
  // lastRow that the PathList pass gets.
  end.countLastRow = leadingNumber(in.lastRowText);
  end.pathLine = std::move(pathLine);
  end.startSectorText = in.startSectorText;
  end.endSectorText = in.endSectorText;
  return end;
}

ReportEnd finishTableExport(ReportRun& run, const FragTable& t, double lastRow, const ReportFileNames& names,
                            Page32Reader& sectors, ReadFaults& faults, Cp936Text& list, const TableExportEnd& end,
                            FileOps& ops) {
  if (!countTableRows(run, t, end.countLastRow, sectors, end.yieldBeforeCount)) return ReportEnd::CutShort;
  const QString summary = run.showSummary(names.FragListFile, names.FragSaltFile);
  if (!listTablePaths(run, t, lastRow, sectors, end.pathLine)) return ReportEnd::CutShort;
  sectors.close();
  faults.add(sectors);
  tellReadFaults(run.host, faults);

  // Takes the PathList out of the run and leaves the run's copy empty.
  QString pathList = std::exchange(run.PathList, QString());
  if (end.scramblePathList) pathList = run.keys.scramble(pathList);
  // print closes the list with its own CR LF, while append adds the text without one.
  if (end.listLineEnd)
    list.print(pathList);
  else
    list.append(pathList);
  Cp936Text salt;
  salt.print(saltFileContent(run.keys.SaltText, summary, end.startSectorText, end.endSectorText));
  run.yieldStops();
  return run.writeFiles({reportFile(names.FragSaltFile, salt.bytes()), reportFile(names.FragListFile, list.bytes())},
                        ops);
}

}  // namespace fendral
