// The by-sector road: the scan button arms the one-shot timer raw; raw_Timer
// runs the sweep through Command100_Click, makes the report of what the sweep
// left in the table and brings the window back to idle.
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/report_start.h"
#include "window/road_guard.h"
#include "window/road_steps.h"
#include "window/road_texts.h"
#include "window/sector_road/road_end.h"
#include "window/sector_road/sector_road.h"

namespace fendral {

SectorRoad::SectorRoad(dfgh& w) : scanDisk(w.tree()), w_(w) {}

void SectorRoad::Command800_Click() {
  if (w_.roadRunning) return;
  resetRoadProgress(w_);
  if (!w_.Text3.text().isEmpty()) {
    w_.Command100.setVisible(true);
    armRoad(w_, w_.raw, w_.tu);
  }
  // Also without a source: these come back only when a later road ends.
  w_.Text9.setEnabled(false);
  w_.Text11.setEnabled(false);
  w_.Command7.setEnabled(false);
}

void SectorRoad::raw_Timer() {
  // While a scan runs the timer stays armed, so this road starts once that one has ended.
  if (w_.roadRunning || w_.closing) return;
  RoadGuard guard(w_.roadRunning);
  beginRoadTick(w_);
  w_.tu.setEnabled(false);
  w_.raw.setEnabled(false);
  w_.tu1.setVisible(false);
  if (w_.Text3.text().isEmpty()) w_.Text3.setText(w_.Combo1.text());
  // The tag of the source this road sweeps, whatever is chosen while it runs.
  const QString devicePath = w_.Text27.text();
  const int reportsBefore = reportsBegun;
  unwrittenBatches_.clear();
  const bool swept = scanFromSourceBox();
  const int batches = reportsBegun - reportsBefore;
  // The scan and any report stopped at their last yield; the view ends the program.
  if (w_.closing) return;
  takeSourceTag(w_, devicePath);
  sweep_.sourceTag = w_.Text33.text();
  reportAfterSweep(swept, batches);
  if (w_.closing) return;
  w_.Command7.setEnabled(true);
  w_.Command100.setVisible(true);
  w_.Command800.setEnabled(true);
  w_.Command6.setEnabled(true);
}

void SectorRoad::Command100_Click() {
  if (w_.roadRunning) return;
  RoadGuard guard(w_.roadRunning);
  scanFromSourceBox();
}

bool SectorRoad::scanFromSourceBox() {
  return scanSourceBox(w_, [this](const QString& source) {
    ScanSectorFragments(source);
    return lastScanOutcome.swept();
  });
}

void SectorRoad::reportAfterSweep(bool swept, int batches) {
  if (!swept) {
    endWithoutReport(w_);
    return;
  }
  const ScanOutcome outcome = lastScanOutcome;
  bool reported = true;
  switch (roadEndReport(batches, w_.frags->FragCount)) {
    case RoadEndReport::Final:
      // The file names carry the batch text: the scan's own "0", whatever was typed meanwhile.
      w_.Text57.setText(QStringLiteral("0"));
      showReportStart(w_);
      reportOf(sweep_, QStringLiteral("0"), w_.Text62.text(), w_.Text61.text());
      break;
    case RoadEndReport::RemainingRows:
      reportBatch(spacedDecimalText(batches + 1));
      break;
    case RoadEndReport::None:
      // The last batch's summary stands in the status box, the scan's own text after it.
      w_.Text9.setEnabled(true);
      w_.Text11.setEnabled(true);
      reported = false;
      break;
  }
  if (w_.closing) return;
  if (reported && (outcome.kind == ScanOutcome::Kind::ReadErrors || outcome.kind == ScanOutcome::Kind::SourceEnded))
    w_.Text7.setText(w_.Text7.text() + QStringLiteral("\r\n") + outcome.text);
  // A batch handed over during the sweep said at the time that its files were
  // not written; the last batch's summary and labels must not hide it now.
  if (batches > 0 && !unwrittenBatches_.isEmpty()) {
    const BatchesNotWrittenTexts said = batchesNotWrittenTexts(unwrittenBatches_);
    w_.Text7.setText(w_.Text7.text() + QStringLiteral("\r\n") + said.status);
    w_.Label3.setText(said.label3);
    w_.Label4.setText(said.label4);
  }
}

}  // namespace fendral
