// ScanSectorFragments: the by-sector sweep wired into the window.
#include <utility>

#include "scan/disk_chunk_source.h"
#include "scan/no_yield.h"
#include "scan/scan_boxes.h"
#include "scan/scan_status_texts.h"
#include "scan/sector_sweep.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/list_headers.h"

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

QString dfgh::ScanSectorFragments(const QString& source) {
  // A second sweep started from inside this one would share its table and source.
  if (scanRunning_) return {};
  if (closing) {
    lastScanOutcome = {ScanOutcome::Kind::Stopped, {}};
    return {};
  }
  scanRunning_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{scanRunning_};

  // Every input is read and checked before anything is touched.
  const ScanBoxes boxes{Text59.text(), Text56.text(), Text52.text(), Text34.text(), Text9.text(),
                        Text10.text(), Text11.text(), Text50.text(), Text51.text()};
  if (const QString refusal = refuseScanBoxes(boxes); !refusal.isEmpty()) {
    Text7.setText(refusal);
    lastScanOutcome = {ScanOutcome::Kind::Refused, refusal};
    return {};
  }
  const ScanPlan plan = planScan(scanInputsOf(boxes));

  scanDisk.clearError();
  if (!scanDisk.OpenDisk(QStringLiteral("\\\\.\\") + source)) {
    const QString text = sourceNotOpenedText(scanDisk.lastError());
    Text7.setText(text);
    lastScanOutcome = {ScanOutcome::Kind::NotOpened, text};
    return {};
  }
  const OpenSource opened(scanDisk);
  scanDisk.GetDiskGeometry();  // not used by the sweep

  ProgressBar1.setMaximum(1);
  frags->FragCount = -1;
  ProgressBar1.setMinimum(0);
  setFragmentListHeaders(ListView1);
  ProgressBar1.setMinimum(0);
  ProgressBar1.setMaximum(1);
  // Made before the sweep: its reader thread reads through it until the sweep ends.
  DiskChunkSource chunks(scanDisk, plan.ScanEndSector, source);
  SectorSweep sweep(plan);
  emptyForScan(*frags, Yield);
  double FragBatchNo = 0;
  Text57.setText(QStringLiteral("0"));

  FragTableSink sink(
      *frags,
      [&] {
        if (closing) {
          // Nothing more is reported; the rows only make room.
          NoYield none;
          emptyAfterHandOver(*frags, none, fragBatchLimit);
          return;
        }
        FragBatchNo += 1;
        Text57.setText(spacedDecimalText(FragBatchNo));
        Text61.setText(spacedDecimalText(frags->FragEndSector[static_cast<std::size_t>(frags->FragCount)]));
        Text62.setText(spacedDecimalText(frags->FragStartSector[0]));
        ok102022_Click();
        emptyAfterHandOver(*frags, Yield, fragBatchLimit);
      },
      fragBatchLimit);

  for (std::int64_t c = 0; c <= plan.lastChunk() && !closing; ++c) {
    Yield();
    if (closing) break;
    if (const SweepProgress progress = sweepProgress(c, plan.ChunkCount); progress.update) {
      ProgressBar1.setValue(progress.barValue);
      if (progress.showPercent) Label3.setText(spacedDecimalText(progress.percent) + QStringLiteral(" %"));
    }
    sweep.sweepChunk(c, chunks, sink, Yield);
    Yield();
  }
  // The source is closed and the chunk storage released on the way out; a run
  // still open is dropped with the sweep.

  if (closing) {
    lastScanOutcome = {ScanOutcome::Kind::Stopped, {}};
    return {};
  }
  if (chunks.faultyReads() > 0) {
    const QString text = faultyChunksText(chunks.faultyReads(), chunks.firstFault());
    Text7.setText(Text7.text() + QStringLiteral("\r\n") + text);
    lastScanOutcome = {ScanOutcome::Kind::ReadErrors, text, chunks.faultyReads()};
    return {};
  }
  lastScanOutcome = {ScanOutcome::Kind::Complete, {}};
  return {};
}

}  // namespace fendral
