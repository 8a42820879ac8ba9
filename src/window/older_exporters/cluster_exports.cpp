// ok10_Click and AnalyzeFragmentHeads: the exports of the by-cluster line
// wired to the boxes they read and the controls they write.
#include "report/fragment_heads_report.h"
#include "report/older_cluster_report.h"
#include "report/report_texts.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/older_exporters/older_exporters.h"
#include "window/road_guard.h"
#include "window/window_report_host.h"

namespace fendral {

OlderExporters::OlderExporters(dfgh& w) : w_(w) {}

TableExportInputs OlderExporters::tableInputs() const {
  TableExportInputs in;
  in.variant = w_.variant();
  in.CaptionTag = w_.CaptionTag;
  in.sourceText = w_.Text3.text();
  in.alternativeText = w_.Combo1.text();
  in.keepBound = leadingNumber(w_.Text9.text());
  in.lastRowText = w_.Text16.text();
  in.sourceTagText = w_.Text33.text();
  in.startSectorText = w_.Text11.text();
  in.endSectorText = w_.Text9.text();
  return in;
}

void OlderExporters::showClusterExportStart() {
  w_.Text7.setText(QStringLiteral("开始碎片分析!"));
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
}

void OlderExporters::showMaxLastPage(const TableExportResult& result) {
  if (result.end != ReportEnd::Refused) w_.Text35 = decimalText(result.MaxLastPage);
}

void OlderExporters::ok10_Click() {
  if (w_.roadRunning) return;
  RoadGuard guard(w_.roadRunning);  // a scan started during a yield would fill the table walked
  showClusterExportStart();
  w_.disk.CloseDisk();
  WindowReportHost host(w_, w_.ProgressBar1, w_.Label3);
  TableExportResult result;
  reportWithinMemory(w_, result,
                     [&] { result = runOlderClusterReport(*w_.frags, tableInputs(), w_.tree(), host, *w_.fileOps); });
  showMaxLastPage(result);
  endReport(w_, result, result.pathsListed);
}

void OlderExporters::AnalyzeFragmentHeads() {
  if (w_.roadRunning) return;
  RoadGuard guard(w_.roadRunning);
  w_.disk.CloseDisk();
  showClusterExportStart();
  WindowReportHost host(w_, w_.ProgressBar1, w_.Label3);
  FragmentHeadsResult result;
  reportWithinMemory(w_, result,
                     [&] { result = runFragmentHeadsReport(*w_.frags, tableInputs(), w_.tree(), host, *w_.fileOps); });
  showMaxLastPage(result);
  // Text40 counts the rows written: with none, refused or all dropped, it keeps what it showed.
  if (result.FragRowCount > 0) w_.Text40 = decimalText(static_cast<double>(result.FragRowCount));
  w_.Yield();
  endReport(w_, result, result.pathsListed);
}

}  // namespace fendral
