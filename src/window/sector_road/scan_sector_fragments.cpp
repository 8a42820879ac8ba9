// ScanSectorFragments: the by-sector sweep wired into the window.
#include <new>
#include <utility>

#include "scan/disk_chunk_source.h"
#include "scan/scan_boxes.h"
#include "scan/scan_status_texts.h"
#include "scan/sector_sweep.h"
#include "sources/no_yield.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/list_headers.h"
#include "window/road_guard.h"
#include "window/sector_road/sector_road.h"
#include "window/sweep_steps.h"

namespace fendral {

QString SectorRoad::ScanSectorFragments(const QString& source) {
  if (!sweepMayStart(w_, scanRunning_, lastScanOutcome)) return {};
  const RoadGuard running(scanRunning_);

  // Every input is read and checked before anything is touched; the range the
  // source choice set, once the source is known to open.
  const ScanBoxes boxes{w_.Text59.text(), w_.Text56.text(), w_.Text52.text(), w_.Text34.text(), w_.Text9.text(),
                        w_.Text10.text(), w_.Text11.text(), w_.Text50.text(), w_.Text51.text()};
  if (const QString refusal = refuseScanBoxes(boxes); !refusal.isEmpty()) {
    refuseSweep(w_, refusal, lastScanOutcome);
    return {};
  }
  if (!openSweepSource(w_, scanDisk, source, lastScanOutcome)) return {};
  const SweepSourceCloser opened(scanDisk);
  if (const QString refusal = refuseScanRange(boxes, scanDisk.sourceBytes()); !refusal.isEmpty()) {
    refuseSweep(w_, refusal, lastScanOutcome);
    return {};
  }
  const ScanPlan plan = planScan(scanInputsOf(boxes));
  sweep_ = boxesNow();
  sweep_.source = source;
  if (!reportFolderTakes(w_, reportNamesAhead(plan), lastScanOutcome)) return {};
  scanDisk.GetDiskGeometry();  // not used by the sweep

  w_.ProgressBar1.setMaximum(1);
  w_.frags->FragCount = -1;
  w_.ProgressBar1.setMinimum(0);
  setFragmentListHeaders(w_.ListView1);
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
  // Made before the sweep: its reader thread reads through it until the sweep ends.
  DiskChunkSource chunks(scanDisk, plan.ScanEndSector, source, &w_.closing);
  // The look-ahead box sizes the chunk arrays, made here, and the chunk, made
  // before the first read: more memory, at its largest, than a system may give.
  std::int64_t c = 0;
  try {
    SectorSweep sweep(plan);
    emptyForScan(*w_.frags, w_.Yield);
    double FragBatchNo = 0;
    w_.Text57.setText(QStringLiteral("0"));

    FragTableSink sink(
        *w_.frags,
        [&] {
          if (w_.closing) {
            // Nothing more is reported; the rows only make room.
            NoYield none;
            emptyAfterHandOver(*w_.frags, none, fragBatchLimit);
            return;
          }
          FragBatchNo += 1;
          reportBatch(spacedDecimalText(FragBatchNo));
          emptyAfterHandOver(*w_.frags, w_.Yield, fragBatchLimit);
        },
        fragBatchLimit);

    for (; c <= plan.lastChunk() && !w_.closing; ++c) {
      w_.Yield();
      if (w_.closing) break;
      showChunkProgress(w_, c, plan.ChunkCount);
      sweep.sweepChunk(c, chunks, sink, w_.Yield);
      w_.Yield();
    }
  } catch (const std::bad_alloc&) {
    const double stoppedAt = c > 0 ? plan.chunkStartSector(c) : -1;
    sweepWithoutMemory(w_, sweepMemoryText(plan.chunkReadBytes(), stoppedAt, true), lastScanOutcome);
    return {};
  }
  // The chunk storage went with the sweep, and a run still open with it; the
  // source is closed on the way out.
  endSweep(w_, chunks, source, plan.ScanStartSector, plan.ScanEndSector, lastScanOutcome);
  return {};
}

}  // namespace fendral
