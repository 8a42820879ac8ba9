// ok102022CU_Click: the by-cluster report wired to the boxes it reads and the
// controls it writes.
#include "report/by_cluster_report.h"
#include "report/report_names.h"
#include "sources/number_texts.h"
#include "window/cluster_road/cluster_road.h"
#include "window/dfgh.h"
#include "window/report_start.h"
#include "window/road_steps.h"
#include "window/window_report_host.h"

namespace fendral {

ClusterRoad::SweepBoxes ClusterRoad::boxesNow() const {
  return {w_.Text3.text(), w_.Combo1.text(), w_.Text11.text(), w_.Text9.text(), w_.Text33.text()};
}

// Only the longest of the report's names is returned, built with the tag the source will carry
// after the sweep.
QStringList ClusterRoad::reportNamesAhead() const {
  // The report takes its tag after the sweep.
  return {longestReportName(
      byClusterReportNames(MakeSourceName(sweep_.source), sourceTagAfter(w_, w_.Text27.text()), *w_.fileOps))};
}

void ClusterRoad::ok102022CU_Click() { reportOf(boxesNow()); }

// The report inputs come from the given boxes rather than the live ones, so tu_Timer can pass the
// boxes its sweep used; the progress bar is shown full before the report runs.
void ClusterRoad::reportOf(const SweepBoxes& boxes) {
  ByClusterReportInputs in;
  in.keepBound = leadingNumber(boxes.endSector);
  in.sourceText = boxes.source;
  in.alternativeText = boxes.alternative;
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
  w_.ProgressBar1.setValue(1);
  w_.Label3.setText(QStringLiteral("扫描完成100%"));
  showAnalysisBar(w_);
  in.variant = w_.variant();
  in.CaptionTag = w_.CaptionTag;
  in.lastRowText = w_.Text16.text();
  in.sourceTagText = boxes.sourceTag;
  in.startSectorText = boxes.startSector;
  in.endSectorText = boxes.endSector;

  WindowReportHost host(w_);
  // lastReport is cleared first, so a report refused for lack of memory leaves no values from an
  // earlier report.
  lastReport = {};
  reportWithinMemory(w_, lastReport,
                     [&] { lastReport = runByClusterReport(*w_.frags, in, w_.tree(), host, *w_.fileOps); });
  // A refused report leaves Text35 unchanged.
  if (lastReport.end != ReportEnd::Refused) w_.Text35 = decimalText(lastReport.MaxLastPage);
  // When endReport returns false, the two closing labels keep their earlier text.
  if (!endReport(w_, lastReport, lastReport.pathsListed)) return;
  w_.Label4.setText(QStringLiteral("碎片分析完成100%"));
  w_.Label3.setText(QStringLiteral("扫描分析完成100%"));
}

}  // namespace fendral
