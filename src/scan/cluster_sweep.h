#pragma once
// One cluster sweep without its device and its window: reads the source in
// 16 MiB chunks one after the other from a single seek (and a seek of its own
// for the chunk after one read short), tests one probe every 4 KiB (one
// cluster) for a page header on the chunk reader's thread right after the
// read, and groups the pages it finds into the run table on the caller's
// thread while the next chunk is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scan/chunk_reader.h"
#include "scan/chunk_source.h"
#include "scan/run_grouping.h"

namespace fendral {

inline constexpr std::size_t PROBE_STEP_BYTES = 4096;
inline constexpr std::int32_t PROBE_STEP_SECTORS = 8;
inline constexpr std::int32_t PROBES_PER_CHUNK = 4096;
inline constexpr std::size_t CLUSTER_CHUNK_BYTES = PROBE_STEP_BYTES * PROBES_PER_CHUNK;
// A cluster sweep's entries end one page (16 sectors) after their start.
inline constexpr double CLUSTER_RUN_END_OFFSET = 16;

// The numbers of the sweep's boxes.
struct ClusterInputs {
  double ScanStartSector = 0;  // Text11
  double MaxFileId = 0;        // Text34
  double ScanEndSector = 0;    // Text9
  double DeviceSectors = 0;    // Text10
};

struct ClusterPlan {
  double Start = 0;
  double MaxFileId = 0;
  // The smaller of ScanEndSector and DeviceSectors; not reduced by Start.
  double SweepLength = 0;
  // C: chunks 0 to C are read, none when it is -1 or below.
  std::int64_t LastChunk = -1;

  // Sector of probe k of chunk c, counted from the given start.
  static double probeSector(double start, std::int64_t c, std::int32_t k);
};

// The text for the status box when the sweep cannot run with these inputs
// (UTF-8); empty when it can.
std::string refuseClusterInputs(const ClusterInputs& inputs);
// Throws std::invalid_argument for inputs that refuseClusterInputs refuses.
ClusterPlan planClusterSweep(const ClusterInputs& inputs);

enum class ClusterPageTest {
  Live,     // the live sweep's test, with the maximum file id of the plan
  Primary,  // the older sweep's test, file id 1 only
};

class ClusterSweep {
 public:
  // The run columns must outlive the sweep. startBox: the older sweep reads its start box again for each probe
  // whose bytes 0 and 36 are 1 and counts that probe's sector from it; unused
  // by the live test.
  ClusterSweep(const ClusterPlan& plan, const RunColumns& runs, ClusterPageTest test = ClusterPageTest::Live,
               std::function<double()> startBox = {});

  const ClusterPlan& plan() const { return plan_; }

  // The run table's reset (rows 0 to RUN_INIT_LAST).
  void begin();
  // Takes chunk c, c counting up from 0 by one, with its probes tested, from
  // the reader thread, which then reads chunk c + 1: from where the last read
  // ended, unless that read was short, which would shift every later chunk
  // off its sectors: then from the chunk's own start. The first chunk is read
  // from a seek to its start. The source must outlive the sweep (or be
  // followed by stop()) and be read by nobody else meanwhile. Yields while the
  // chunk is not there yet; rethrows what the source threw. Returns the bytes
  // delivered.
  template <class YieldFn>
  std::size_t readChunk(std::int64_t c, ChunkSource& source, YieldFn& yield);
  // Goes through the probes of the chunk last read as chunk c, a yield before
  // each, groups the pages found and hands the chunk's results back to the
  // reader. Only probes whose first sector the read delivered whole are
  // tested: bytes a read did not deliver are never taken for this chunk's
  // sectors. Instantiated for NoYield and Yielder.
  template <class YieldFn>
  void probeChunk(std::int64_t c, YieldFn& yield);
  // Waits for the read in flight and reads no further.
  void stop() { reader_.stop(); }

  const RunGrouping& grouping() const { return grouping_; }
  // Probes tested in the chunk last probed (4,096 for a chunk read whole).
  std::int32_t probesTested() const { return probesTested_; }

 private:
  enum class Probe : std::uint8_t {
    Nothing,
    MayBePage,  // the older test: its start box is read, but no page
    Page,
  };
  // What the probes of one chunk found, from its bytes alone.
  struct Probes {
    std::int32_t tested = 0;
    std::array<Probe, PROBES_PER_CHUNK> found{};
    std::array<double, PROBES_PER_CHUNK> pageNo{};
  };

  // On the reader's thread, right after chunk c is read.
  void testProbes(std::int64_t c, const ChunkReader::Chunk& chunk);
  // The probes of chunk c: the reader fills those of chunk c + 1 while the
  // caller goes through these.
  Probes& probesOf(std::int64_t c) { return *probes_[static_cast<std::size_t>(c) % probes_.size()]; }

  ClusterPlan plan_;
  RunColumns runs_;
  RunGrouping grouping_;
  ClusterPageTest test_;
  std::function<double()> startBox_;
  std::array<std::unique_ptr<Probes>, ChunkReader::kSlots> probes_;
  std::int32_t probesTested_ = 0;
  ChunkReader reader_;
};

}  // namespace fendral
