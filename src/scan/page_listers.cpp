/*
 * Runs each of the older listers' sweeps through one Sweep object. The loop takes a probe from the
 * reader, tests it with isListerPage, records hits as run entries, reports progress to the host,
 * yields and checks stopping. finish then copies the runs to list form and lists the rows. formOf
 * turns a DiskLister member into its move, step, page test and yield pattern. A stop at any check
 * returns at once with stopped set and no rows.
 */
#include "scan/page_listers.h"

#include <cmath>
#include <utility>

#include "scan/lister_page_test.h"
#include "scan/lister_progress.h"
#include "scan/scan_inputs.h"
#include "scan/short_probes.h"
#include "sources/no_yield.h"
#include "sources/number_texts.h"
#include "sources/yield.h"

namespace fendral {

namespace {

// Where an entry ends, counted from its start sector.
constexpr double kEndOffset = 15;
constexpr double kRange4KEndOffset = 16;
// A 512-byte read plus a 3584-byte move puts each probe 4096 bytes, or 8 sectors, after the last;
// 7680 likewise gives 8192 bytes, or 16 sectors.
constexpr std::int64_t kMove4K = 3584;
constexpr std::int64_t kMove8K = 7680;
constexpr double kSectorsPer4K = 8;

struct DiskListerForm {
  std::int64_t moveBytes;  // after every 512-byte read
  double stepSectors;
  ListerPageTest test;
  bool showsShareText;  // Label3 gets the bare fraction
  bool yieldsInCopy;
  bool yieldsInListing;
  ListerRowsFrom rowsFrom;
};

DiskListerForm formOf(DiskLister member) {
  switch (member) {
    case DiskLister::Pages8K:
      return {kMove8K, 16, kDiskPagesTest, false, false, false, ListerRowsFrom::EveryEntry};
    case DiskLister::PagesBySector:
      // With a move of 0, each full read advances exactly one sector, matching the step of 1.
      return {0, 1, kDiskPagesBySectorTest, true, true, true, ListerRowsFrom::AlignedStarts};
    case DiskLister::Pages4K:
      // Pages4K breaks out to the return below, which any value not listed also reaches.
      break;
  }
  return {kMove4K, kSectorsPer4K, kDiskPagesTest, true, false, true, ListerRowsFrom::EveryEntry};
}

// The byte after the last one a sweep's probes can reach, from a bound in
// sectors: reads never stop before it, so a bound too high costs nothing.
std::int64_t lastByteOf(double sectors) {
  // With 512-byte probes, 10.2 sectors gives 11 × 512 + 512 = 6144. Values at or above 9.2e18 are
  // capped below the int64 limit before the cast, and values at or below 0 give 0.
  const double bytes = std::ceil(sectors) * PROBE_BYTES + PROBE_BYTES;
  constexpr double kMax = 9.2e18;
  return bytes >= kMax ? static_cast<std::int64_t>(kMax) : bytes <= 0 ? 0 : static_cast<std::int64_t>(bytes);
}

void showPercent(ListerHost& host, float share) {
  if (const auto percent = shownPercent(share)) host.setProgressText(spacedDecimalText(*percent) + QStringLiteral(" %"));
}

// One sweep's probes, runs and outcome, shared by the five members.
class Sweep {
 public:
  // rangeEndSector: where the range ends, for telling short reads; lastSector:
  // where the probes end.
  Sweep(ProbeSource& source, std::int64_t startByte, std::int64_t moveBytes, double rangeEndSector,
        double lastSector, double endOffset, std::int64_t maxIndex)
      : reader_(source, startByte, moveBytes, lastByteOf(lastSector)),
        shortProbes_(rangeEndSector * PROBE_BYTES),
        runs_(endOffset, maxIndex) {
    // Set here so that a stopped or full sweep reports it too.
    outcome_.lookedAtEnd = lastSector;
  }

  Probe next() {
    const Probe probe = reader_.next();
    shortProbes_.note(reader_);
    return probe;
  }
  // False when the page found no room: the sweep ends there.
  bool record(Probe probe, double sector) {
    if (runs_.add(listerPageNumber(probe), sector)) return true;
    outcome_.full = true;
    outcome_.fullSector = sector;
    return false;
  }
  ListerOutcome stopped() {
    outcome_.stopped = true;
    // The outcome is moved out, so a Sweep ends with one call to stopped or finish.
    return std::move(outcome_);
  }
  // The copy and the listing, each yielding after every step where the member does.
  template <class CopyYield, class ListYield>
  ListerOutcome finish(ListerRowsFrom from, ListerHost& host, CopyYield& copyYield, ListYield& listYield) {
    // The copy must precede the listing, which reads the list arrays; a close during either one's
    // yields discards the rows.
    runs_.copyToList(copyYield);
    if (host.stopping()) return stopped();
    outcome_.rows = listRows(runs_, from, listYield);
    if (host.stopping()) return stopped();
    outcome_.failedProbes = shortProbes_.failedReads();
    outcome_.sourceEnd = shortProbes_.sourceEnd();
    return std::move(outcome_);
  }

 private:
  ProbeReader reader_;
  ShortProbes shortProbes_;
  ListerRuns runs_;
  ListerOutcome outcome_;
};

}  // namespace

template <class YieldFn>
ListerOutcome scanDiskPages(DiskLister member, ProbeSource& source, double sourceSectors, ListerHost& host,
                            YieldFn& yield, std::int64_t maxIndex) {
  const DiskListerForm form = formOf(member);
  Sweep sweep(source, 0, form.moveBytes, sourceSectors, sourceSectors, kEndOffset, maxIndex);
  // sector only counts probes. The bytes come from wherever the reader's moves lead, so short
  // reads shift them without changing sector.
  for (double sector = 0; sector < sourceSectors; sector += form.stepSectors) {
    const Probe probe = sweep.next();
    // A full run array breaks rather than returns, so finish still lists what was found before it.
    if (isListerPage(form.test, probe) && !sweep.record(probe, sector)) break;
    const auto share = static_cast<float>(sector / sourceSectors);
    host.setProgress(share);
    if (form.showsShareText) host.setProgressText(singleText(share));
    yield();
    if (host.stopping()) return sweep.stopped();
  }
  NoYield none;
  // Pages4K passes the yield to the listing only, PagesBySector to both, and Pages8K to neither.
  if (form.yieldsInCopy) return sweep.finish(form.rowsFrom, host, yield, yield);
  if (form.yieldsInListing) return sweep.finish(form.rowsFrom, host, none, yield);
  return sweep.finish(form.rowsFrom, host, none, none);
}

template <class YieldFn>
ListerOutcome scanRangePages4K(ProbeSource& source, double start, double limit, ListerHost& host, YieldFn& yield,
                               std::int64_t maxIndex) {
  // Here limit counts sectors from the start: a limit of 100 gives 12 probes.
  const double probes = std::floor(limit / kSectorsPer4K);
  const std::int64_t startByte = source.startAt(start);
  Sweep sweep(source, startByte, kMove4K, limit,
              static_cast<double>(startByte) / PROBE_BYTES + kSectorsPer4K * probes, kRange4KEndOffset, maxIndex);
  for (double k = 0; k < probes; k += 1) {
    const Probe probe = sweep.next();
    // The start box is read again at every probe.
    const double sector = kSectorsPer4K * k + host.startSector();
    if (isListerPage(kRangePages4KTest, probe) && !sweep.record(probe, sector)) break;
    const auto share = static_cast<float>(k / probes);
    host.setProgress(share);
    showPercent(host, share);
    yield();
    if (host.stopping()) return sweep.stopped();
  }
  return sweep.finish(ListerRowsFrom::EveryEntry, host, yield, yield);
}

template <class YieldFn>
ListerOutcome scanRangePagesBySector(ProbeSource& source, double start, double limit, ListerHost& host,
                                     YieldFn& yield, std::int64_t maxIndex) {
  Sweep sweep(source, source.startAt(start), 0, limit, limit, kEndOffset, maxIndex);
  for (double sector = start; sector < limit; sector += 1) {
    const Probe probe = sweep.next();
    // Each hit yields and checks stopping before it is recorded.
    if (isListerPage(kRangePagesBySectorTest, probe)) {
      yield();
      if (host.stopping()) return sweep.stopped();
      if (!sweep.record(probe, sector)) break;
    }
    // Progress and its yield come only at sectors that isProgressSector accepts, and the bar moves
    // only when rangeShare gives a share.
    if (isProgressSector(sector)) {
      if (const auto share = rangeShare(sector, host.startSector(), host.endSector())) {
        host.setProgress(*share);
        showPercent(host, *share);
      }
      yield();
      if (host.stopping()) return sweep.stopped();
    }
  }
  return sweep.finish(ListerRowsFrom::EveryEntry, host, yield, yield);
}

template ListerOutcome scanDiskPages<NoYield>(DiskLister, ProbeSource&, double, ListerHost&, NoYield&, std::int64_t);
template ListerOutcome scanDiskPages<Yielder>(DiskLister, ProbeSource&, double, ListerHost&, Yielder&, std::int64_t);
template ListerOutcome scanRangePages4K<NoYield>(ProbeSource&, double, double, ListerHost&, NoYield&, std::int64_t);
template ListerOutcome scanRangePages4K<Yielder>(ProbeSource&, double, double, ListerHost&, Yielder&, std::int64_t);
template ListerOutcome scanRangePagesBySector<NoYield>(ProbeSource&, double, double, ListerHost&, NoYield&,
                                                       std::int64_t);
template ListerOutcome scanRangePagesBySector<Yielder>(ProbeSource&, double, double, ListerHost&, Yielder&,
                                                       std::int64_t);

}  // namespace fendral
