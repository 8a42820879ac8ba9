// The cluster sweep as the window runs it (ScanFragments on a window state
// without a view) over a synthetic image of 4 GiB, against a plain sequential
// read of the same file in 16 MiB blocks. Warm (the image in the page cache),
// the two alternate round by round, so that both see the same load, and their
// medians are compared; cold (the image evicted before every read), the shared
// cold series paired by speed. Also the engine alone, and the peak memory after
// a whole by-cluster road.
#include <QDir>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "scan/cluster_sweep.h"
#include "scan/disk_chunk_source.h"
#include "scan/frag_table.h"
#include "sources/disk_access.h"
#include "sources/no_yield.h"
#include "support/bench_folder.h"
#include "support/bench_measures.h"
#include "window/cluster_road/cluster_road.h"
#include "window/dfgh.h"

using namespace fendral;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kImageBlocks = 256;  // of 16 MiB: 4 GiB, as the other sweeps measure
constexpr std::size_t kBlock = CLUSTER_CHUNK_BYTES;
constexpr int kWarmRounds = 9;
constexpr int kColdRuns = 12;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Clusters of random bytes, most of them runs of data-file pages (each page
// two clusters, its header at the first), now and then a cluster whose first
// bytes look like a page header and fail a later test. Returns the pages
// written, -1 when the file cannot be written.
long long writeImage(const QString& path) {
  const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  std::mt19937_64 random(0x5eed);
  std::vector<std::uint8_t> block(kBlock);
  long long pages = 0;
  std::uint32_t pageNo = 100;
  for (std::uint64_t b = 0; b < kImageBlocks; ++b) {
    for (std::size_t k = 0; k < kBlock; k += 8) {
      const std::uint64_t r = random();
      std::memcpy(block.data() + k, &r, 8);
    }
    for (std::size_t at = 0; at + 2 * PROBE_STEP_BYTES <= kBlock; at += PROBE_STEP_BYTES) {
      std::uint8_t* cluster = block.data() + at;
      const std::uint64_t r = random() % 100;
      if (r < 90) {  // a page
        std::memset(cluster, 0, 96);
        cluster[0] = 1;
        cluster[1] = 1;
        std::memcpy(cluster + 32, &pageNo, 4);
        cluster[36] = 1;
        ++pageNo;
        ++pages;
        at += PROBE_STEP_BYTES;
      } else if (r < 93) {  // looks like one up to the quiet bytes
        cluster[0] = 1;
        cluster[36] = 1;
        cluster[70] = 0xFF;
      } else {
        pageNo += 1000;  // the run ends
        if (cluster[0] == 1) cluster[0] = 0;
      }
    }
    if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) {
      ::close(fd);
      return -1;
    }
  }
  ::close(fd);
  return pages;
}

// The engine alone over the file through a device layer, into the window's
// run table: no window procedure, no yields.
double engineSweep(dfgh& w, const QString& path) {
  DiskAccess disk(w.tree());
  disk.OpenDisk(QStringLiteral("\\\\.\\") + path);
  ClusterInputs in;
  in.MaxFileId = 10;
  in.ScanEndSector = in.DeviceSectors = static_cast<double>(kImageBlocks * kBlock / 512);
  const ClusterPlan plan = planClusterSweep(in);
  const auto t0 = Clock::now();
  DiskChunkSource source(disk, plan.SweepLength, path);
  ClusterSweep sweep(plan, w.runs->columns());
  NoYield none;
  sweep.begin();
  for (std::int64_t c = 0; c <= plan.LastChunk; ++c) {
    sweep.readChunk(c, source, none);
    sweep.probeChunk(c, none);
  }
  const double s = secondsSince(t0);
  sweep.stop();
  disk.CloseDisk();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const QString folder = test::benchFolder(argc, argv);
  const QString path = QDir(folder).filePath("cluster.img");
  const long long pages = writeImage(path);
  if (pages < 0) {
    std::fprintf(stderr, "cluster_bench: cannot write %s\n", qPrintable(path));
    return 1;
  }
  std::vector<std::uint8_t> block(kBlock);
  const auto plainSeconds = [&] {
    const auto t0 = Clock::now();
    const std::uint64_t read = test::plainRead(path, block);
    return read == kImageBlocks * kBlock ? secondsSince(t0) : -1.0;
  };
  const auto minimalScanSeconds = [&] {
    const auto t0 = Clock::now();
    std::uint64_t headers = 0;
    const std::uint64_t read = test::minimalScan(path, block, headers);
    return read == kImageBlocks * kBlock ? secondsSince(t0) : -1.0;
  };
  const double loadAtStart = test::loadAverage();

  dfgh w(Variant::Sector2026Wide);
  const QString sectors = QString::number(kImageBlocks * kBlock / 512);
  w.Text3.setText(path);
  w.Text9.setText(sectors);
  w.Text10.setText(sectors);
  w.Text11.setText(QStringLiteral("0"));
  const auto sweepSeconds = [&] {
    const auto t0 = Clock::now();
    w.ScanFragments(w.Text3.text());
    return w.clusterRoad->lastScanOutcome.kind == ScanOutcome::Kind::Complete ? secondsSince(t0) : -1.0;
  };

  std::vector<double> plain, minimal, swept, engine;
  plainSeconds();  // into the page cache
  for (int round = 0; round < kWarmRounds; ++round) {
    plain.push_back(plainSeconds());
    minimal.push_back(minimalScanSeconds());
    swept.push_back(sweepSeconds());
    engine.push_back(engineSweep(w, path));
  }
  for (const auto* times : {&plain, &minimal, &swept}) {
    for (double t : *times) {
      if (t < 0) {
        std::fprintf(stderr, "cluster_bench: a read or sweep did not complete: %s\n", qPrintable(w.Text7.text()));
        return 1;
      }
    }
  }

  const std::vector<test::ColdRun> cold =
      test::coldSeries(path, kColdRuns, block, [&sweepSeconds] { return sweepSeconds() >= 0; });
  if (cold.empty()) {
    std::fprintf(stderr, "cluster_bench: a cold sweep failed or the image stayed in the page cache\n");
    return 1;
  }
  const test::ColdRatio coldRatio = test::pairedColdRatio(cold);

  // The whole road once, its buttons' table reset and its report included.
  w.Command8_Click();
  w.tu_Timer();
  if (!w.Label3.text().endsWith(QStringLiteral("100%"))) {
    std::fprintf(stderr, "cluster_bench: the road did not complete: %s\n", qPrintable(w.Text7.text()));
    return 1;
  }

  const double gb = static_cast<double>(kImageBlocks * kBlock) / 1e9;
  std::printf("cluster_image_gib: %.3f\n", static_cast<double>(kImageBlocks * kBlock) / (1u << 30));
  std::printf("cluster_image_pages: %lld\n", pages);
  std::printf("cluster_plain_read_gbps: %.2f\n", gb / test::median(plain));
  std::printf("cluster_gbps: %.2f\n", gb / test::median(swept));
  std::printf("cluster_vs_read_ratio: %.3f\n", test::median(plain) / test::median(swept));
  std::printf("cluster_minimal_scan_vs_read_ratio: %.3f\n", test::median(plain) / test::median(minimal));
  std::printf("cluster_vs_minimal_scan_ratio: %.3f\n", test::median(minimal) / test::median(swept));
  std::printf("cluster_engine_alone_vs_read_ratio: %.3f\n", test::median(plain) / test::median(engine));
  std::printf("cold_cluster_vs_read_ratio: %.3f\n", coldRatio.ratio);
  std::printf("cold_cluster_pairs: %d\n", coldRatio.pairs);
  std::printf("cold_cluster_runs_s: %s\n", test::coldRunsText(cold).c_str());
  std::printf("cold_cluster_plain_read_gbps: %.2f\n", gb / coldRatio.plainSeconds);
  std::printf("cold_cluster_gbps: %.2f\n", gb / coldRatio.programSeconds);
  std::printf("cluster_peak_rss_mb: %.0f\n", test::peakRssMb());
  std::printf("cluster_load_average_1min: %.2f %.2f\n", loadAtStart, test::loadAverage());
  return 0;
}
