/*
 * Runs the oldest by-cluster export over FragTable rows 0 to the last row entered. A row must be
 * kept, its first sector must carry a version-1 page header, and its fragment must span more than
 * one page. Each such row has its first two pages re-read and examined, and the result is appended
 * as a row to one in-memory list. A list that reached the row bound refuses the report with no
 * file written. A walk cut short returns as it is. Otherwise the page source is closed, its
 * failures are gathered and finishTableExport writes the files.
 */
#include "report/fragment_heads_report.h"

#include "report/cluster_pages.h"
#include "report/page32_reader.h"
#include "report/report_texts.h"
#include "report/table_passes.h"
#include "scan/page_header.h"
#include "sources/number_texts.h"

namespace fendral {

namespace {

// The first two pages are read, whatever the fragment's length.
constexpr double kHeadPages = 2;

// The status text naming the bound, written as spacedDecimalText gives it.
QString rowListFullText(std::int64_t bound) {
  return QStringLiteral("碎片分析没有完成：碎片行超过了行表的上限") + spacedDecimalText(static_cast<double>(bound)) +
         QStringLiteral(" 行。报告文件没有写入。");
}

}  // namespace

FragmentHeadsResult runFragmentHeadsReport(const FragTable& t, const TableExportInputs& in, const SystemTree& tree,
                                           ReportHost& host, FileOps& ops, std::int64_t rowListBound) {
  // When the last-row text is not accepted, nothing is walked and the result is Refused.
  const std::optional<double> lastRow = exportTableRows(host, t, in.lastRowText);
  if (!lastRow) return {{ReportEnd::Refused}};
  const double n = *lastRow;
  FragmentHeadsResult result;
  ReportRun run(host, in.CaptionTag, ReportExporter::FragmentHeads);
  const ReportFileNames names = fragmentHeadsReportNames(MakeSourceName(in.sourceText), in.sourceTagText, ops);
  // Taken before the walk, since every page examined bounds its link pointers by it.
  result.MaxLastPage = maxLastPage(t, n);

  ClusterExportReads reads(tree, in);
  // The rows as the file takes them, one after another without line ends:
  // only the rows written are held, not a list of ten million entries.
  Cp936Text list;
  bool listFull = false;

  // Returns false to stop the walk and true to go on to the next row.
  const auto walkRow = [&](double i) {
    if (run.yieldStops()) return false;
    // The guard avoids dividing by zero when row 0 is the only row.
    if (n != 0)
      host.showProgress(static_cast<float>(i / n), spacedDecimalText(progressPercent(i, n)) + QLatin1Char('%'));
    const FragRowValues v = tableRowValues(t, static_cast<std::size_t>(i));
    if (!isKeptFragment(v, in.keepBound)) return true;
    if (run.yieldStops()) return false;
    // A row without a version-1 header, or of one page, is skipped, but a stop is still honoured.
    if (headerVersion(readSector(reads.sectors, v.Start).data()) != 1 || v.First == v.Last)
      return !run.yieldStops();
    if (run.yieldStops()) return false;
    if (!reads.pageReader.read(run, v, kHeadPages, result.MaxLastPage, reads.pages)) return false;
    // Tested after the pages are read and before the append: with rowListBound 3, three rows are
    // written and the fourth kept row stops the walk.
    if (run.counts.FragRowCount == rowListBound) {
      listFull = true;
      return false;
    }
    // The table is const here: the serial goes into the row only, never into FragSerial.
    run.appendRow(
        list, clusterRowFields(v, reads.pages, static_cast<double>(run.counts.FragRowCount), run.keys.ColumnOffsets));
    return !run.yieldStops();
  };
  static_cast<ReportResult&>(result) = run.walkRows(n, walkRow);
  result.FragRowCount = run.counts.FragRowCount;
  // Tested before the walk's end, so the refusal wins whatever end the walk reported.
  if (listFull) {
    host.setStatusText(rowListFullText(rowListBound));
    result.end = ReportEnd::Refused;
    return result;
  }
  if (result.end == ReportEnd::CutShort) return result;
  // Closed before its faults are gathered, so its totals include what close() moved over.
  reads.pageSource.close();
  ReadFaults faults;
  faults.add(reads.pageSource);

  // Each path list line is the head, 106 spaces, then CR LF.
  TableExportEnd end = tableExportEnd(in, [](const QString& path, const FragRowValues& v, std::size_t) {
    return pathLineHead(path, spacedDecimalText(v.First), v.Last, v.Start) + QString(106, QLatin1Char(' ')) +
           QStringLiteral("\r\n");
  });
  end.yieldBeforeCount = true;
  end.listLineEnd = false;  // not even after the scrambled PathList, the entry after the last row
  result.end = finishTableExport(run, t, n, names, reads.sectors, faults, list, end, ops);
  result.pathsListed = run.pathsListed;
  return result;
}

}  // namespace fendral
