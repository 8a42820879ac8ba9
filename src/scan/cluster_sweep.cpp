/*
 * Plans a cluster sweep from its box numbers and runs it chunk by chunk over a ChunkReader. Each
 * chunk's probes are classified on the reader's thread into the Probes of slot c % 2. The caller
 * then calls readChunk(c) to wait for chunk c, and probeChunk(c) to group its pages and release
 * the slot, before moving on to c + 1.
 */
#include "scan/cluster_sweep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "scan/cluster_probe.h"
#include "scan/page_checksum.h"
#include "scan/scan_inputs.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace fendral {

namespace {

double sweepLengthOf(const ClusterInputs& in) {
  return in.DeviceSectors < in.ScanEndSector ? in.DeviceSectors : in.ScanEndSector;
}

// Whole chunks read one after the other; the probes look only at the bytes
// delivered, so none need zeroing and nothing carries over.
class ClusterChunks : public ChunkGeometry {
 public:
  explicit ClusterChunks(const ClusterPlan& plan) : plan_(plan) {}
  std::size_t bufferBytes() const override { return CLUSTER_CHUNK_BYTES; }
  std::int64_t lastChunk() const override { return plan_.LastChunk; }
  // No carry and no zeroing, and goesOn with no carried bytes, so the reader seeks only for the
  // first chunk of a sequence and after a short read.
  ChunkRead chunk(std::int64_t k) const override {
    ChunkRead read;
    read.sector = ClusterPlan::probeSector(plan_.Start, k, 0);
    read.bytes = CLUSTER_CHUNK_BYTES;
    read.goesOn = true;
    return read;
  }

 private:
  const ClusterPlan plan_;
};

}  // namespace

// Start 100, chunk 2, probe 3: 100 + 2 * SCAN_CHUNK_SECTORS + 24; the product is formed in 64-bit
// integers before it becomes a double.
double ClusterPlan::probeSector(double start, std::int64_t c, std::int32_t k) {
  return start + static_cast<double>(c * SCAN_CHUNK_SECTORS + std::int64_t{k} * PROBE_STEP_SECTORS);
}

std::string refuseClusterInputs(const ClusterInputs& in) {
  if (const char* refusal = refuseStartSector(in.ScanStartSector)) return refusal;
  const double length = sweepLengthOf(in);
  // The negated comparisons also refuse a NaN length; the end of the last chunk must stay below
  // kExactSectors too.
  if (!std::isfinite(in.MaxFileId) || !(std::fabs(length) < kExactSectors)) return kSectorsOutOfRange;
  const double sweepEnd = in.ScanStartSector + (std::floor(length / SCAN_CHUNK_SECTORS) + 1) * SCAN_CHUNK_SECTORS;
  if (!(sweepEnd < kExactSectors)) return kSectorsOutOfRange;
  return {};
}

ClusterPlan planClusterSweep(const ClusterInputs& in) {
  if (const std::string refusal = refuseClusterInputs(in); !refusal.empty()) throw std::invalid_argument(refusal);
  ClusterPlan p;
  p.Start = in.ScanStartSector;
  p.MaxFileId = in.MaxFileId;
  p.SweepLength = sweepLengthOf(in);
  // Every chunk index below -1 reads nothing, as -1 does.
  p.LastChunk = std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(p.SweepLength / SCAN_CHUNK_SECTORS)), -1);
  return p;
}

// reader_ is declared last, so its thread, which calls testProbes, starts only once the probes and
// plan exist, and it is destroyed and joined first.
ClusterSweep::ClusterSweep(const ClusterPlan& plan, const RunColumns& runs, ClusterPageTest test,
                           std::function<double()> startBox)
    : plan_(plan),
      runs_(runs),
      grouping_(runs, CLUSTER_RUN_END_OFFSET),
      test_(test),
      startBox_(std::move(startBox)),
      probes_{std::make_unique<Probes>(), std::make_unique<Probes>()},
      reader_(std::make_unique<ClusterChunks>(plan),
              [this](std::int64_t c, const ChunkReader::Chunk& chunk) { testProbes(c, chunk); }) {}

void ClusterSweep::begin() { resetRuns(runs_); }

void ClusterSweep::testProbes(std::int64_t c, const ChunkReader::Chunk& chunk) {
  Probes& probes = probesOf(c);
  // Counts the probes whose first 512-byte sector was delivered: 4608 bytes gives (4608 + 3584) /
  // 4096 = 2 probes, 4607 gives 1.
  const std::size_t delivered = std::min(chunk.delivered, CLUSTER_CHUNK_BYTES);
  probes.tested = static_cast<std::int32_t>(
      std::min<std::size_t>(PROBES_PER_CHUNK, (delivered + PROBE_STEP_BYTES - SECTOR_BYTES) / PROBE_STEP_BYTES));
  for (std::int32_t k = 0; k < probes.tested; ++k) {
    const std::uint8_t* probe = chunk.bytes.data() + std::size_t(k) * PROBE_STEP_BYTES;
    const auto at = static_cast<std::size_t>(k);
    // The primary test classifies a probe that passes mayBePrimaryClusterPage but fails the full
    // test as MayBePage, so the caller still rereads its start box for it.
    if (test_ == ClusterPageTest::Live) {
      probes.found[at] = isClusterPage(probe, plan_.MaxFileId) ? Probe::Page : Probe::Nothing;
    } else if (!mayBePrimaryClusterPage(probe)) {
      probes.found[at] = Probe::Nothing;
    } else {
      probes.found[at] = isPrimaryClusterPage(probe) ? Probe::Page : Probe::MayBePage;
    }
    if (probes.found[at] == Probe::Page) probes.pageNo[at] = clusterPageNumber(probe);
  }
}

template <class YieldFn>
std::size_t ClusterSweep::readChunk(std::int64_t c, ChunkSource& source, YieldFn& yield) {
  // Zeroed first so that a take that throws leaves no count from the chunk before.
  probesTested_ = 0;
  return std::min(reader_.take(c, source, yieldWhileWaiting(yield)).delivered, CLUSTER_CHUNK_BYTES);
}

template <class YieldFn>
void ClusterSweep::probeChunk(std::int64_t c, YieldFn& yield) {
  const Probes& probes = probesOf(c);
  probesTested_ = probes.tested;
  // Yields for all 4096 probes, tested or not, so each chunk costs the same number of yields.
  for (std::int32_t k = 0; k < PROBES_PER_CHUNK; ++k) {
    yield();
    if (k >= probes.tested) continue;
    const auto at = static_cast<std::size_t>(k);
    if (probes.found[at] == Probe::Nothing) continue;
    // The older sweep counts the probe's sector from its start box as it stands now.
    const double start = test_ == ClusterPageTest::Primary && startBox_ ? startBox_() : plan_.Start;
    if (probes.found[at] != Probe::Page) continue;
    grouping_.add(probes.pageNo[at], ClusterPlan::probeSector(start, c, k));
  }
  // Frees slot c, so the reader may prepare chunk c + 2 into these same Probes; nothing may read
  // them after this.
  reader_.release();
}

// The templates are defined in this file, so only these yield types can be used.
template std::size_t ClusterSweep::readChunk<NoYield>(std::int64_t, ChunkSource&, NoYield&);
template std::size_t ClusterSweep::readChunk<Yielder>(std::int64_t, ChunkSource&, Yielder&);
template void ClusterSweep::probeChunk<NoYield>(std::int64_t, NoYield&);
template void ClusterSweep::probeChunk<Yielder>(std::int64_t, Yielder&);

}  // namespace fendral
