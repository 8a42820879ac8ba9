// ScanSectorFragments: the by-sector sweep wired into the window.
#include <utility>

#include "scan/disk_chunk_source.h"
#include "scan/scan_boxes.h"
#include "scan/scan_status_texts.h"
#include "scan/sector_sweep.h"
#include "sources/no_yield.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/list_headers.h"
#include "window/sector_road/sector_road.h"

namespace fendral {

namespace {

// Closes the scan's source however the scan ends.
class OpenSource {
 public:
  explicit OpenSource(DiskAccess& disk) : disk_(disk) {}
  ~OpenSource() { disk_.CloseDisk(); }
  OpenSource(const OpenSource&) = delete;
  OpenSource& operator=(const OpenSource&) = delete;

 private:
  DiskAccess& disk_;
};

}  // namespace

QString SectorRoad::ScanSectorFragments(const QString& source) {
  // A second sweep started from inside this one would share its table and source.
  if (scanRunning_) return {};
  if (w_.closing) {
    lastScanOutcome = {ScanOutcome::Kind::Stopped, {}};
    return {};
  }
  scanRunning_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{scanRunning_};

  // Every input is read and checked before anything is touched.
  const ScanBoxes boxes{w_.Text59.text(), w_.Text56.text(), w_.Text52.text(), w_.Text34.text(), w_.Text9.text(),
                        w_.Text10.text(), w_.Text11.text(), w_.Text50.text(), w_.Text51.text()};
  if (const QString refusal = refuseScanBoxes(boxes); !refusal.isEmpty()) {
    w_.Text7.setText(refusal);
    lastScanOutcome = {ScanOutcome::Kind::Refused, refusal};
    return {};
  }
  const ScanPlan plan = planScan(scanInputsOf(boxes));
  sweep_ = boxesNow();
  sweep_.source = source;

  scanDisk.clearError();
  if (!scanDisk.OpenDisk(QStringLiteral("\\\\.\\") + source)) {
    const QString text = sourceNotOpenedText(scanDisk.lastError());
    w_.Text7.setText(text);
    lastScanOutcome = {ScanOutcome::Kind::NotOpened, text};
    return {};
  }
  const OpenSource opened(scanDisk);
  scanDisk.GetDiskGeometry();  // not used by the sweep

  w_.ProgressBar1.setMaximum(1);
  w_.frags->FragCount = -1;
  w_.ProgressBar1.setMinimum(0);
  setFragmentListHeaders(w_.ListView1);
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
  SectorSweep sweep(plan);
  emptyForScan(*w_.frags, w_.Yield);
  double FragBatchNo = 0;
  w_.Text57.setText(QStringLiteral("0"));

  DiskChunkSource chunks(scanDisk, plan.ScanEndSector, source);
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

  for (std::int64_t c = 0; c <= plan.lastChunk() && !w_.closing; ++c) {
    w_.Yield();
    if (w_.closing) break;
    if (const SweepProgress progress = sweepProgress(c, plan.ChunkCount); progress.update) {
      w_.ProgressBar1.setValue(progress.barValue);
      if (progress.showPercent) w_.Label3.setText(spacedDecimalText(progress.percent) + QStringLiteral(" %"));
    }
    sweep.sweepChunk(c, chunks, sink, w_.Yield);
    w_.Yield();
  }
  // The source is closed and the chunk storage released on the way out; a run
  // still open is dropped with the sweep.

  if (w_.closing) {
    lastScanOutcome = {ScanOutcome::Kind::Stopped, {}};
    return {};
  }
  QStringList said;
  if (chunks.faultyReads() > 0) said << faultyChunksText(chunks.faultyReads(), chunks.firstFault());
  if (chunks.sourceEnd() >= 0) said << sourceEndsText(source, chunks.sourceEnd(), plan.ScanEndSector);
  if (!said.isEmpty()) {
    const QString text = said.join(QStringLiteral("\r\n"));
    w_.Text7.setText(w_.Text7.text() + QStringLiteral("\r\n") + text);
    const auto kind = chunks.faultyReads() > 0 ? ScanOutcome::Kind::ReadErrors : ScanOutcome::Kind::SourceEnded;
    lastScanOutcome = {kind, text, chunks.faultyReads()};
    return {};
  }
  lastScanOutcome = {ScanOutcome::Kind::Complete, {}};
  return {};
}

}  // namespace fendral
