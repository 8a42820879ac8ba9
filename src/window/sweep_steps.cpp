/*
 * Gathers the window-side steps of a sweep: whether it may start, how a refusal, an unopened
 * source, a refusing report folder or a lack of memory is shown, and how its end is summed up.
 * Each step that stops a sweep writes its text to the status box Text7. It also records that text
 * with a kind in the ScanOutcome passed in, which the road later reads to decide on a report.
 * ScanSectorFragments calls them as sweepMayStart, refusals, openSweepSource, reportFolderTakes,
 * showChunkProgress for each chunk, then endSweep.
 */
#include "window/sweep_steps.h"

#include "report/report_batch.h"
#include "scan/disk_chunk_source.h"
#include "scan/scan_inputs.h"
#include "scan/scan_status_texts.h"
#include "sources/disk_access.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/road_texts.h"

namespace fendral {

bool sweepMayStart(dfgh& w, bool sweepRunning, ScanOutcome& outcome) {
  // A sweep already running leaves the outcome untouched, so that sweep's own result is not
  // overwritten.
  if (sweepRunning) return false;
  // Closing records Stopped with no text and writes nothing to the status box.
  if (w.closing) outcome = {ScanOutcome::Kind::Stopped, {}};
  return !w.closing;
}

void refuseSweep(dfgh& w, const QString& refusal, ScanOutcome& outcome) {
  w.Text7.setText(refusal);
  outcome = {ScanOutcome::Kind::Refused, refusal};
}

bool reportFolderTakes(dfgh& w, const QStringList& names, ScanOutcome& outcome) {
  for (const QString& name : names) {
    // The first name the folder refuses ends the check, and later names are not tried.
    if (const std::optional<ReportFileFault> fault = checkReportFolder(name, *w.fileOps)) {
      refuseSweep(w, reportFolderRefusedText(fault->path, fault->reason), outcome);
      return false;
    }
  }
  return true;
}

void sweepWithoutMemory(dfgh& w, const QString& text, ScanOutcome& outcome) {
  w.Text7.setText(text);
  outcome = {ScanOutcome::Kind::NoMemory, text};
}

bool openSweepSource(dfgh& w, DiskAccess& disk, const QString& source, ScanOutcome& outcome) {
  disk.clearError();
  // The prefix is added here, so a source "C:" opens "\\.\C:".
  if (disk.OpenDisk(QStringLiteral("\\\\.\\") + source)) return true;
  const QString text = sourceNotOpenedText(disk.lastError());
  w.Text7.setText(text);
  outcome = {ScanOutcome::Kind::NotOpened, text};
  return false;
}

// Once the source is open, this closes it on every way out of ScanSectorFragments, including the
// early returns and the bad_alloc path.
SweepSourceCloser::~SweepSourceCloser() { disk_.CloseDisk(); }

void showChunkProgress(dfgh& w, std::int64_t c, std::int64_t chunkCount) {
  if (const SweepProgress progress = sweepProgress(c, chunkCount); progress.update) {
    w.ProgressBar1.setValue(progress.barValue);
    if (progress.showPercent) w.Label3.setText(spacedDecimalText(progress.percent) + QStringLiteral(" %"));
  }
}

void endSweep(dfgh& w, const DiskChunkSource& chunks, const QString& source, double startSector, double endSector,
              ScanOutcome& outcome) {
  // A closing window records Stopped and says nothing, even when reads failed.
  if (w.closing) {
    outcome = {ScanOutcome::Kind::Stopped, {}};
    return;
  }
  QStringList said;
  // Unreadable sectors are named when there are any. Only otherwise is the count of faulty reads
  // said, so the two texts never appear together.
  if (const UnreadableSectors unreadable = chunks.unreadable(); !unreadable.empty())
    said << unreadableSectorsText(unreadable, chunks.firstFault(), chunks.skipped());
  else if (chunks.faultyReads() > 0)
    said << faultyChunksText(chunks.faultyReads(), chunks.firstFault());
  const double sourceSectors = chunks.sourceSectors();
  // A start at or past a measured source size is said in place of where the source ended. A
  // negative sourceSectors skips this test.
  if (sourceSectors >= 0 && startSector >= sourceSectors)
    said << startBeyondSourceText(source, sourceSectors, startSector);
  else if (chunks.sourceEnd() >= 0)
    said << sourceEndsText(source, chunks.sourceEnd(), endSector);
  if (said.isEmpty()) {
    outcome = {ScanOutcome::Kind::Complete, {}};
    return;
  }
  const QString text = said.join(QStringLiteral("\r\n"));
  // Appended after the text already in the status box, not put in its place.
  w.Text7.setText(w.Text7.text() + QStringLiteral("\r\n") + text);
  // Any faulty read makes the kind ReadErrors, even when a source-end text was also said;
  // otherwise the kind is SourceEnded.
  const auto kind = chunks.faultyReads() > 0 ? ScanOutcome::Kind::ReadErrors : ScanOutcome::Kind::SourceEnded;
  outcome = {kind, text, chunks.faultyReads()};
}

}  // namespace fendral
