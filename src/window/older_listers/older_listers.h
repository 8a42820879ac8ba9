#pragma once
// The older page listers and range scanners and their own state. Nothing in
// the window calls them; each lists the pages of a source or of a sector
// range as rows on top of the hidden list aserty.
#include <QString>

#include <cstdint>
#include <functional>

#include "scan/lister_runs.h"
#include "scan/page_listers.h"
#include "sources/disk_access.h"

namespace fendral {

class dfgh;
class DiskProbeSource;

class OlderListers {
 public:
  explicit OlderListers(dfgh& w);

  // The whole source, sized as a volume for "C:" to "I:" and by the image
  // dialog's file for any other source text.
  QString ScanDiskPages4K(const QString& source);
  QString ScanDiskPages8K(const QString& source);
  QString ScanDiskPagesBySector(const QString& source);
  // From the start sector box (Text11) to the smaller of Text9 and Text10.
  QString ScanRangePages4K(const QString& source);
  QString ScanRangePagesBySector(const QString& source);

  // The listers' own access to their source: a handler that reads a sector
  // during a yield goes through the window's `disk` and can neither close
  // nor move it.
  DiskAccess listerDisk;
  // The last index a run entry may take; tests make it small.
  std::int64_t maxRunIndex = MAX_RUN_INDEX;

 private:
  QString listDisk(DiskLister member, const QString& source);
  QString listRange(bool every4K, const QString& source);
  // A source that cannot be opened leaves its reason in Text7.
  bool openSource(const QString& source);
  CarefulReader::GoOn goOnReading();
  // Runs a listing and its show. The run entries and the rows grow with the
  // pages found, maybe beyond the memory the system gives: then nothing is
  // listed and Text7 says so.
  void listWithinMemory(const std::function<void()>& list);
  // The rows on top of aserty, and in Text7 what went wrong on the way:
  // endSector is where the sweep's range ends.
  void show(const ListerOutcome& outcome, const DiskProbeSource& probes, const QString& source, double endSector);
  double sourceSectors(const QString& source) const;

  dfgh& w_;
  bool running_ = false;
};

}  // namespace fendral
