#pragma once
// The steps both sweeps of the window take alike around their chunks: the
// by-sector sweep and the cluster sweep differ in their engine and in what
// they leave in the window.
#include <QString>
#include <QStringList>

#include <cstdint>

#include "scan/scan_outcome.h"

namespace fendral {

class dfgh;
class DiskAccess;
class DiskChunkSource;

// A sweep must not start inside another of its road (it would share its table
// and source), nor while the window closes (then it is stopped).
bool sweepMayStart(dfgh& w, bool sweepRunning, ScanOutcome& outcome);

// Inputs the sweep cannot use: the reason into the status box, nothing touched.
void refuseSweep(dfgh& w, const QString& refusal, ScanOutcome& outcome);

// The report folder must take each of the names the sweep's reports may write,
// so that a finished sweep is never lost to it; when it cannot, the sweep is
// refused with the folder and the reason in the status box.
bool reportFolderTakes(dfgh& w, const QStringList& names, ScanOutcome& outcome);
// Memory that the sweep's boxes size could not be had: the text into the
// status box; the sweep stopped there, and no report follows it.
void sweepWithoutMemory(dfgh& w, const QString& text, ScanOutcome& outcome);

// Opens the sweep's source, "\\.\" followed by the source text, through the
// sweep's own access; when it cannot, says why in the status box and returns false.
bool openSweepSource(dfgh& w, DiskAccess& disk, const QString& source, ScanOutcome& outcome);

// Closes the sweep's source however the sweep ends.
class SweepSourceCloser {
 public:
  explicit SweepSourceCloser(DiskAccess& disk) : disk_(disk) {}
  ~SweepSourceCloser();
  SweepSourceCloser(const SweepSourceCloser&) = delete;
  SweepSourceCloser& operator=(const SweepSourceCloser&) = delete;

 private:
  DiskAccess& disk_;
};

// The progress bar and its label before chunk c of the chunks 0 to chunkCount.
void showChunkProgress(dfgh& w, std::int64_t c, std::int64_t chunkCount);

// After the chunks: stopped when the window is closing; else complete, or
// with the reads that failed, and where the source ended before endSector or
// before startSector, said after the status box's text.
void endSweep(dfgh& w, const DiskChunkSource& chunks, const QString& source, double startSector, double endSector,
              ScanOutcome& outcome);

}  // namespace fendral
