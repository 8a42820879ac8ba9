// The by-cluster road: its buttons, the timer tu and the table reset.
#include "window/cluster_road/cluster_road.h"

#include <QByteArray>

#include "scan/fat32_range.h"
#include "scan/frag_table.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/road_guard.h"
#include "window/road_steps.h"

namespace fendral {

ClusterRoad::ClusterRoad(dfgh& w) : scanDisk(w.tree()), w_(w) {}

void ClusterRoad::Command6_Click() {
  if (w_.roadRunning) return;
  const QByteArray sector0 = QByteArray::fromHex(w_.ReadSectorHex(w_.Text3.text(), 0).toLatin1());
  resetRoadProgress(w_);
  w_.Command7.setEnabled(false);
  w_.Command800.setEnabled(false);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(sector0.constData()), sector0.size());
  if (const std::optional<Fat32Range> range = fat32DataRange(bytes)) {
    w_.Text9.setText(decimalText(range->endSector));
    w_.Text11.setText(decimalText(range->startSector));
  }
  resetTables();
  armWhenSourceGiven();
  // Also without a source: these come back only when a later road ends.
  w_.Text9.setEnabled(false);
  w_.Text11.setEnabled(false);
}

void ClusterRoad::Command8_Click() {
  if (w_.roadRunning) return;
  resetTables();
  armWhenSourceGiven();
}

void ClusterRoad::resetTables() {
  resetRuns(w_.runs->columns());
  resetForClusterScan(*w_.frags);
}

void ClusterRoad::armWhenSourceGiven() {
  if (w_.Text3.text().isEmpty()) return;
  w_.tu1.setVisible(false);
  armRoad(w_, w_.tu, w_.raw);
}

void ClusterRoad::tu_Timer() {
  // While a scan runs the timer stays armed, so this road starts once that one has ended.
  if (w_.roadRunning || w_.closing) return;
  RoadGuard guard(w_.roadRunning);
  beginRoadTick(w_);
  w_.tu.setEnabled(false);
  w_.tu1.setVisible(false);
  if (w_.Text3.text().isEmpty()) w_.Text3.setText(w_.Combo1.text());
  // The tag of the source this road sweeps, whatever is chosen while it runs.
  const QString devicePath = w_.Text27.text();
  const bool swept = scanFromSourceBox();
  // The sweep stopped at its last yield; the view ends the program.
  if (w_.closing) return;
  takeSourceTag(w_, devicePath);
  if (swept) {
    const ScanOutcome outcome = lastScanOutcome;
    sweep_.sourceTag = w_.Text33.text();
    reportOf(sweep_);
    if (w_.closing) return;
    // What the sweep said about its source follows the report's summary.
    if (!outcome.text.isEmpty()) w_.Text7.setText(w_.Text7.text() + QStringLiteral("\r\n") + outcome.text);
  } else {
    endWithoutReport(w_);
  }
  w_.Command7.setEnabled(true);
  w_.Command800.setEnabled(true);
  w_.Command6.setEnabled(true);
  w_.Command100.setEnabled(true);
  w_.ProgressBar1.setValue(1);
}

void ClusterRoad::tu1_Click() {
  if (w_.roadRunning) return;
  RoadGuard guard(w_.roadRunning);
  scanFromSourceBox();
}

bool ClusterRoad::scanFromSourceBox() {
  return scanSourceBox(w_, [this](const QString& source) {
    ScanFragments(source);
    return lastScanOutcome.swept();
  });
}

void ClusterRoad::tu22_Click() {
  if (w_.roadRunning) return;
  RoadGuard guard(w_.roadRunning);
  scanSourceBox(w_, [this](const QString& source) {
    w_.ScanRangePagesBySector(source);
    return true;
  });
}

}  // namespace fendral
