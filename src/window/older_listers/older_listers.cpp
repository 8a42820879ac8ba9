// The older page listers and range scanners wired into the window: their
// sizes and ranges from the boxes and the volume or the image dialog's file,
// the progress in ProgressBar1 and Label3, the rows on top of aserty.
#include "window/older_listers/older_listers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "scan/disk_probe_source.h"
#include "scan/lister_listing.h"
#include "scan/scan_inputs.h"
#include "scan/scan_status_texts.h"
#include "sources/disk_geometry.h"
#include "sources/large_to_single.h"
#include "sources/number_texts.h"
#include "sources/posix/file_length.h"
#include "window/dfgh.h"
#include "window/road_guard.h"
#include "window/sweep_steps.h"

namespace fendral {

namespace {

class WindowHost : public ListerHost {
 public:
  explicit WindowHost(dfgh& w) : w_(w) {}
  void setProgress(float barValue) override { w_.ProgressBar1.setValue(barValue); }
  void setProgressText(const QString& text) override { w_.Label3.setText(text); }
  double startSector() override { return leadingNumber(w_.Text11.text()); }
  double endSector() override { return leadingNumber(w_.Text9.text()); }
  bool stopping() override { return w_.closing; }

 private:
  dfgh& w_;
};

// Only these exact texts are sized as volumes, through the root path of the
// same letter in lower case; empty for any other source text.
QString volumeRootOf(const QString& source) {
  if (source.size() != 2 || source[1] != QLatin1Char(':') || source[0] < QLatin1Char('C') ||
      source[0] > QLatin1Char('I'))
    return {};
  return source.toLower() + QLatin1Char('\\');
}

// A range the sweep cannot name its sectors by: a start that is no whole
// sector, or numbers beyond 2^53, which are not exact.
QString refuseRange(double start, double limit) {
  if (const char* refusal = refuseStartSector(start)) return QString::fromUtf8(refusal);
  if (!(start < kExactSectors) || !(std::fabs(limit) < kExactSectors)) return QString::fromUtf8(kSectorsOutOfRange);
  return {};
}

}  // namespace

OlderListers::OlderListers(dfgh& w) : listerDisk(w.tree()), w_(w) {}

QString OlderListers::ScanDiskPages4K(const QString& source) { return listDisk(DiskLister::Pages4K, source); }
QString OlderListers::ScanDiskPages8K(const QString& source) { return listDisk(DiskLister::Pages8K, source); }
QString OlderListers::ScanDiskPagesBySector(const QString& source) {
  return listDisk(DiskLister::PagesBySector, source);
}

QString OlderListers::ScanRangePages4K(const QString& source) { return listRange(true, source); }
QString OlderListers::ScanRangePagesBySector(const QString& source) { return listRange(false, source); }

QString OlderListers::listDisk(DiskLister member, const QString& source) {
  // A lister started from inside another would share its access and list.
  if (running_ || w_.closing) return {};
  const RoadGuard running(running_);
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
  const double sectors = sourceSectors(source);
  // A failed volume query or no dialog file: a sweep of nothing would look like a source without pages.
  if (!(sectors > 0)) {
    w_.Text7.setText(sourceSizeUnknownText());
    return {};
  }
  if (!openSource(source)) return {};
  const SweepSourceCloser opened(listerDisk);
  DiskProbeSource probes(listerDisk, goOnReading());
  WindowHost host(w_);
  listWithinMemory([&] {
    show(scanDiskPages(member, probes, sectors, host, w_.Yield, maxRunIndex), probes, source, sectors);
  });
  return {};
}

QString OlderListers::listRange(bool every4K, const QString& source) {
  if (running_ || w_.closing) return {};
  const RoadGuard running(running_);
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
  const double end = leadingNumber(w_.Text9.text());
  const double device = leadingNumber(w_.Text10.text());
  const double limit = device < end ? device : end;
  const double start = leadingNumber(w_.Text11.text());
  if (const QString refusal = refuseRange(start, limit); !refusal.isEmpty()) {
    w_.Text7.setText(refusal);
    return {};
  }
  if (!openSource(source)) return {};
  const SweepSourceCloser opened(listerDisk);
  DiskProbeSource probes(listerDisk, goOnReading());
  WindowHost host(w_);
  listWithinMemory([&] {
    show(every4K ? scanRangePages4K(probes, start, limit, host, w_.Yield, maxRunIndex)
                 : scanRangePagesBySector(probes, start, limit, host, w_.Yield, maxRunIndex),
         probes, source, limit);
  });
  return {};
}

double OlderListers::sourceSectors(const QString& source) const {
  const QString root = volumeRootOf(source);
  if (root.isEmpty()) return GetFileLength(w_.CommonDialog1.fileName) / kSectorBytes;
  // A volume that cannot be measured counts as 0 bytes.
  const std::uint64_t total = w_.tree().volumeTotalBytes(root).value_or(0);
  const float bytes = LargeToSingle(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total >> 32));
  return static_cast<double>(bytes) / kSectorBytes;
}

CarefulReader::GoOn OlderListers::goOnReading() {
  // The listers read on the window's thread: between the slow reads of a bad
  // stretch the window answers, and closing it ends the reading.
  return [this] {
    w_.Yield();
    return !w_.closing;
  };
}

bool OlderListers::openSource(const QString& source) {
  listerDisk.clearError();
  if (!listerDisk.OpenDisk(QStringLiteral("\\\\.\\") + source)) {
    w_.Text7.setText(sourceNotOpenedText(listerDisk.lastError()));
    return false;
  }
  listerDisk.GetDiskGeometry();  // not used
  return true;
}

void OlderListers::listWithinMemory(const std::function<void()>& list) {
  try {
    list();
  } catch (const std::bad_alloc&) {
    w_.Text7.setText(listerMemoryText());
  }
}

void OlderListers::show(const ListerOutcome& outcome, const DiskProbeSource& probes, const QString& source,
                        double endSector) {
  if (outcome.stopped) return;
  // Each row goes on top as it is listed, so the last one listed is the first row.
  std::vector<ListRow> rows;
  rows.reserve(outcome.rows.size());
  for (auto row = outcome.rows.rbegin(); row != outcome.rows.rend(); ++row)
    rows.push_back({rowText(*row), rowSubItems(*row)});
  w_.aserty.insertRowsOnTop(std::move(rows));

  QStringList notes;
  if (outcome.full) notes << runEntriesFullText(maxRunIndex, outcome.fullSector);
  if (outcome.failedProbes > 0) notes << failedProbesText(outcome.failedProbes, probes.firstFault());
  // Every sector the probes look at that could not be read: the 4 KiB range
  // scanner looks past the end sector. None past the source's end.
  double end = outcome.lookedAtEnd;
  if (const auto bytes = listerDisk.sourceBytes()) end = std::min(end, static_cast<double>(*bytes) / kSectorBytes);
  end = std::clamp(std::ceil(end), 0.0, 0x1p62);
  if (const UnreadableSectors unreadable = listerDisk.unreadable().before(static_cast<std::int64_t>(end));
      !unreadable.empty())
    notes << unreadableSectorsText(unreadable, probes.firstFault(),
                                   listerDisk.skipped().before(static_cast<std::int64_t>(end)));
  if (outcome.sourceEnd >= 0)
    notes << sourceEndsText(source, static_cast<double>(outcome.sourceEnd) / kSectorBytes, endSector);
  if (!notes.isEmpty()) w_.Text7.setText(notes.join(QStringLiteral("\r\n")));
}

}  // namespace fendral
