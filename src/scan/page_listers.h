#pragma once
// The sweeps of the older page listers, over a whole source every 4 KiB,
// 8 KiB or sector, and of the older range scanners, over a sector range every
// 4 KiB or sector: each probe is tested for a page header, the pages are
// grouped into runs, and the runs are copied and listed as rows. No window
// here: the host shows the progress and gives the boxes' numbers.
#include <QString>

#include <cstdint>
#include <vector>

#include "scan/lister_listing.h"
#include "scan/lister_runs.h"
#include "scan/probe_reader.h"

namespace fendral {

// What a sweep shows and reads while it runs: the window in the program.
class ListerHost {
 public:
  virtual ~ListerHost() = default;
  virtual void setProgress(float barValue) = 0;            // ProgressBar1
  virtual void setProgressText(const QString& text) = 0;   // Label3
  // The numbers the start and end sector boxes (Text11, Text9) hold now.
  virtual double startSector() = 0;
  virtual double endSector() = 0;
  // The window is closing: the sweep stops at its next yield.
  virtual bool stopping() = 0;
};

struct ListerOutcome {
  // In the order the listing made them: each goes on top of the list.
  std::vector<ListerRow> rows;
  // Probes whose read failed, and the byte at which the source ended before
  // the range did (-1 when it did not).
  std::int64_t failedProbes = 0;
  std::int64_t sourceEnd = -1;
  // The sector before which the probes look: the range's end, or beyond it
  // where the probes run on (the 4 KiB range scanner counts its probes from
  // its start). Sectors lost past it were read only on the way.
  double lookedAtEnd = 0;
  // A page needed a run entry beyond the last index: the sweep stopped at
  // that page's sector, and what was found before it is listed.
  bool full = false;
  double fullSector = 0;
  // The window closed during a yield: no rows.
  bool stopped = false;
};

enum class DiskLister { Pages4K, Pages8K, PagesBySector };

// ScanDiskPages4K, ScanDiskPages8K, ScanDiskPagesBySector: probes from sector
// 0 while the probe's sector is below sourceSectors. Instantiated for NoYield
// and Yielder.
template <class YieldFn>
ListerOutcome scanDiskPages(DiskLister member, ProbeSource& source, double sourceSectors, ListerHost& host,
                            YieldFn& yield, std::int64_t maxIndex = MAX_RUN_INDEX);

// ScanRangePages4K: floor(limit / 8) probes 4 KiB apart from sector `start`;
// probe k stands for sector 8k + the start box's number at that probe.
template <class YieldFn>
ListerOutcome scanRangePages4K(ProbeSource& source, double start, double limit, ListerHost& host, YieldFn& yield,
                               std::int64_t maxIndex = MAX_RUN_INDEX);

// ScanRangePagesBySector: every sector from `start` while below `limit`.
template <class YieldFn>
ListerOutcome scanRangePagesBySector(ProbeSource& source, double start, double limit, ListerHost& host,
                                     YieldFn& yield, std::int64_t maxIndex = MAX_RUN_INDEX);

}  // namespace fendral
