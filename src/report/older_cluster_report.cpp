/*
 * Runs the older by-cluster export and builds the set of reads that the by-cluster line shares.
 * Each kept row whose first sector has a version-1 page header has every page re-read and
 * examined. The row then takes a serial, stored both in the table's FragSerial and in the row
 * appended to the list. After a walk that was not cut short, the page source is closed and its
 * failures are gathered. finishTableExport then writes the files, with a path list line that
 * carries each row's FragSerial.
 */
#include "report/older_cluster_report.h"

#include "report/cluster_pages.h"
#include "report/page32_reader.h"
#include "report/report_texts.h"
#include "report/table_passes.h"
#include "scan/page_header.h"
#include "sources/number_texts.h"

namespace fendral {

// Members are built in declaration order, so pageSource already exists when pageReader takes a
// reference to it.
ClusterExportReads::ClusterExportReads(const SystemTree& tree, const TableExportInputs& in)
    : sectors(tree, in.sourceText, in.variant),
      pageSource(tree, in.sourceText.isEmpty() ? in.alternativeText : in.sourceText, in.variant),
      pageReader(pageSource, examineFragmentPage) {}

TableExportResult runOlderClusterReport(FragTable& t, const TableExportInputs& in, const SystemTree& tree,
                                        ReportHost& host, FileOps& ops) {
  const std::optional<double> lastRow = exportTableRows(host, t, in.lastRowText);
  if (!lastRow) return {{ReportEnd::Refused}};
  const double n = *lastRow;
  TableExportResult result;
  ReportRun run(host, in.CaptionTag, ReportExporter::ByCluster);
  const ReportFileNames names = byClusterReportNames(MakeSourceName(in.sourceText), in.sourceTagText, ops);
  result.MaxLastPage = maxLastPage(t, n);
  ClusterExportReads reads(tree, in);
  Cp936Text list;  // the FragRows one after another; the PathList follows in the same print

  const auto walkRow = [&](double i) {
    if (run.yieldStops()) return false;
    if (n != 0)
      host.showProgress(static_cast<float>(i / n), spacedDecimalText(progressPercent(i, n)) + QLatin1Char('%'));
    const auto r = static_cast<std::size_t>(i);
    const FragRowValues v = tableRowValues(t, r);
    if (!isKeptFragment(v, in.keepBound)) return true;  // takes no number
    if (run.yieldStops()) return false;
    // A row failing the header test takes no serial either and keeps what FragSerial held.
    if (headerVersion(readSector(reads.sectors, v.Start).data()) != 1) return true;
    // First 100 and Last 103 give four pages, read at Start, Start + 16, Start + 32 and Start +
    // 48.
    if (!reads.pageReader.read(run, v, v.Last - v.First + 1, result.MaxLastPage, reads.pages)) return false;
    if (run.yieldStops()) return false;
    // The same value goes into the table and into the row, so the path list line below reads it
    // back.
    const double serial = static_cast<double>(run.counts.FragRowCount);
    t.FragSerial[r] = serial;
    run.appendRow(list, clusterRowFields(v, reads.pages, serial, run.keys.ColumnOffsets));
    return true;
  };
  static_cast<ReportResult&>(result) = run.walkRows(n, walkRow);
  // On a cut-short walk nothing is written, and the readers close when they go out of scope.
  if (result.end == ReportEnd::CutShort) return result;
  reads.pageSource.close();
  ReadFaults faults;
  faults.add(reads.pageSource);

  // The serial a row holds now: this call's for a row written, else what an earlier report left.
  const TableExportEnd end = tableExportEnd(in, [&t](const QString& path, const FragRowValues& v, std::size_t i) {
    return plainPathListLine(path, v.First, v.Last, v.Start, t.FragSerial[i]);
  });
  result.end = finishTableExport(run, t, n, names, reads.sectors, faults, list, end, ops);
  result.pathsListed = run.pathsListed;
  return result;
}

}  // namespace fendral
