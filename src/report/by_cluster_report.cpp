#include "report/by_cluster_report.h"

#include "report/cluster_pages.h"
#include "report/page32_reader.h"
#include "report/report_rows.h"
#include "report/report_texts.h"
#include "scan/page_header.h"
#include "sources/number_texts.h"

namespace fendral {

ByClusterReportResult runByClusterReport(FragTable& t, const ByClusterReportInputs& in, const SystemTree& tree,
                                         ReportHost& host, FileOps& ops) {
  // A FragLastRow beyond the table, or a row whose pages lie further apart than
  // page ids can, is refused, as by every export of the table.
  const std::optional<double> lastRow = exportTableRows(host, t, in.lastRowText);
  if (!lastRow) {
    ByClusterReportResult refused;
    refused.end = ReportEnd::Refused;
    return refused;
  }
  const double n = *lastRow;
  ReportRun run(host, in.CaptionTag, ReportExporter::ByCluster);
  const ReportFileNames names = byClusterReportNames(MakeSourceName(in.sourceText), in.sourceTagText, ops);
  ByClusterReportResult result;
  result.MaxLastPage = maxLastPage(t, n);
  const double MaxLastPage = result.MaxLastPage;

  // Reads of their own: a sector read for the source list meanwhile neither
  // ends nor moves them.
  Page32Reader sectors(tree, in.sourceText, in.variant);
  Page32Reader pageReads(tree, in.sourceText.isEmpty() ? in.alternativeText : in.sourceText, in.variant);
  FragmentPageReader pageReader(pageReads, examineClusterPage);
  Cp936Text list;  // the FragRows; the PathList follows in the same print

  const auto walkRow = [&](double i) {
    if (run.yieldStops()) return false;
    if (n != 0) {
      const double pct = roundHalfEven(i * 100 / n);
      if (pct >= 0) host.showProgress(static_cast<float>(i / n), spacedDecimalText(pct) + QLatin1Char('%'));
    }
    const auto r = static_cast<std::size_t>(i);
    FragRowValues v = tableRowValues(t, r);
    if (!isKeptFragment(v, in.keepBound)) return true;  // takes no number
    if (run.yieldStops()) return false;
    if (headerVersion(readSector(sectors, v.Start).data()) != 1) return true;

    // Every page of the fragment; the page of a one-page fragment gives nothing.
    FragmentPages pages;
    if (!pageReader.read(run, v, v.Last - v.First + 1, MaxLastPage, pages)) return false;
    if (run.yieldStops()) return false;
    v.End = fragEndSectorAfter(v);
    const double serial = static_cast<double>(run.counts.FragRowCount);
    t.FragEndSector[r] = v.End;
    t.FragSerial[r] = serial;
    run.appendRow(list, clusterRowFields(v, pages, serial, run.keys.ColumnOffsets));
    return true;
  };
  static_cast<ReportResult&>(result) = run.walkRows(n, walkRow);
  if (result.end == ReportEnd::CutShort) return result;
  pageReads.close();
  ReadFaults faults;
  faults.add(pageReads);

  // Row 0 is never listed; a row is listed whether it was kept or not, with
  // the serial it holds now. The PathList stays plain.
  TableExportEnd end;
  end.countLastRow = n;
  end.pathLine = [&t](const QString& path, const FragRowValues& v, std::size_t i) {
    return plainPathListLine(path, v.First, v.Last, v.Start, t.FragSerial[i]);
  };
  end.scramblePathList = false;
  end.startSectorText = in.startSectorText;
  end.endSectorText = in.endSectorText;
  result.end = finishTableExport(run, t, n, names, sectors, faults, list, end, ops);
  result.counts = run.counts;
  result.pathsListed = run.pathsListed;
  return result;
}

}  // namespace fendral
