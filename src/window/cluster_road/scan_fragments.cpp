// ScanFragments and its older twin: the cluster sweep wired into the window.
#include <new>

#include "scan/cluster_sweep.h"
#include "scan/disk_chunk_source.h"
#include "scan/scan_boxes.h"
#include "scan/scan_status_texts.h"
#include "sources/number_texts.h"
#include "window/cluster_road/cluster_road.h"
#include "window/dfgh.h"
#include "window/road_guard.h"
#include "window/sweep_steps.h"

namespace fendral {

QString ClusterRoad::ScanFragments(const QString& source) { return sweep(source, ClusterPageTest::Live); }

QString ClusterRoad::ScanPrimaryFragments(const QString& source) { return sweep(source, ClusterPageTest::Primary); }

QString ClusterRoad::sweep(const QString& source, ClusterPageTest test) {
  if (!sweepMayStart(w_, scanRunning_, lastScanOutcome)) return {};
  const RoadGuard running(scanRunning_);
  const bool live = test == ClusterPageTest::Live;

  ClusterInputs in;
  in.ScanStartSector = leadingNumber(w_.Text11.text());
  const QString maxFileIdText = live ? w_.Text34.text() : QString();
  if (live) in.MaxFileId = leadingNumber(maxFileIdText);
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
  in.ScanEndSector = leadingNumber(w_.Text9.text());
  in.DeviceSectors = leadingNumber(w_.Text10.text());
  // Every input is checked before anything is touched. The older twin takes
  // file id 1 whatever the box holds.
  QString refusal = QString::fromStdString(refuseClusterInputs(in));
  if (refusal.isEmpty() && live) refusal = refuseMaxFileId(maxFileIdText, in.MaxFileId, FileIdLimit::UpTo);
  if (!refusal.isEmpty()) {
    refuseSweep(w_, refusal, lastScanOutcome);
    return {};
  }
  const ClusterPlan plan = planClusterSweep(in);
  sweep_ = boxesNow();
  sweep_.source = source;

  if (!openSweepSource(w_, scanDisk, source, lastScanOutcome)) return {};
  const SweepSourceCloser opened(scanDisk);
  if (const QString sized = refuseSourceSize(in.DeviceSectors, scanDisk.sourceBytes()); !sized.isEmpty()) {
    refuseSweep(w_, sized, lastScanOutcome);
    return {};
  }
  if (!reportFolderTakes(w_, reportNamesAhead(), lastScanOutcome)) return {};
  scanDisk.GetDiskGeometry();  // not used by the sweep

  // Reads at or beyond the sweep length are not faulty when they stop short.
  // Made before the sweep: its reader thread reads through it until the sweep ends.
  DiskChunkSource chunks(scanDisk, plan.SweepLength, source, &w_.closing);
  // Its chunks run from the start sector, past the sweep length when the start is above 0.
  chunks.lookAtSectorsBefore(ClusterPlan::probeSector(plan.Start, plan.LastChunk + 1, 0));
  // The chunk is made before the first read: memory that a system may not give.
  std::int64_t c = 0;
  try {
    // The older sweep reads its start box again for each probe that may be a page.
    ClusterSweep sweep(plan, w_.runs->columns(), test,
                       live ? std::function<double()>() : [this] { return leadingNumber(w_.Text11.text()); });
    sweep.begin();
    for (; c <= plan.LastChunk; ++c) {
      w_.Yield();
      if (w_.closing) break;
      if (live) showChunkProgress(w_, c, plan.LastChunk);
      sweep.readChunk(c, chunks, w_.Yield);
      sweep.probeChunk(c, w_.Yield);
      if (!live) {
        showChunkProgress(w_, c, plan.LastChunk);
        w_.Yield();
      }
      w_.Yield();
      if (w_.closing) break;
    }
  } catch (const std::bad_alloc&) {
    const double stoppedAt = c > 0 ? ClusterPlan::probeSector(plan.Start, c, 0) : -1;
    sweepWithoutMemory(w_, sweepMemoryText(CLUSTER_CHUNK_BYTES, stoppedAt, false), lastScanOutcome);
    return {};
  }
  if (!w_.closing) {
    w_.Text16.setText(spacedDecimalText(0));
    w_.Text7.setText(QStringLiteral("扫描结束，碎片分析中！"));
    w_.Text7.setText(live ? QStringLiteral("碎片分析了百分之") : QStringLiteral("碎片分析了千分之"));
  }
  endSweep(w_, chunks, source, plan.Start, plan.SweepLength, lastScanOutcome);
  return {};
}

}  // namespace fendral
