// The by-sector scan as the window runs it (ScanSectorFragments on a window
// state without a view) over a synthetic image of 4 GiB, against a plain
// sequential read of the same file in 16 MiB blocks: warm (the image in the
// page cache) and cold (evicted before every run). The two alternate so that
// both see the same load; medians are compared. Also the parts of the scan
// timed on their own, and the peak memory.
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "scan/disk_chunk_source.h"
#include "scan/sector_sweep.h"
#include "sources/disk_access.h"
#include "sources/no_yield.h"
#include "support/bench_measures.h"
#include "support/disk_image.h"
#include "window/dfgh.h"
#include "window/sector_road/sector_road.h"

using namespace fendral;

namespace {

using Clock = std::chrono::steady_clock;
using test::loadAverage;
using test::median;
using test::peakRssMb;
using test::plainRead;

constexpr std::uint64_t kImageSectors = 8'400'000;  // 4.005 GiB
constexpr std::size_t kPlainBlock = 16 << 20;
constexpr std::size_t kWriteBlock = 4 << 20;
constexpr int kRounds = 11;
constexpr int kColdRuns = 12;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Writes the image front to back through one block of memory, so that making
// it does not count in the peak memory of the scan.
class ImageWriter {
 public:
  explicit ImageWriter(const QString& path)
      : fd_(::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    block_.reserve(kWriteBlock);
  }
  ~ImageWriter() {
    flush();
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0 && ok_; }
  std::uint64_t sectors() const { return written_ / 512 + block_.size() / 512; }
  std::uint8_t* append(std::size_t bytes) {
    if (block_.size() + bytes > kWriteBlock) flush();
    block_.resize(block_.size() + bytes);
    return block_.data() + block_.size() - bytes;
  }

 private:
  void flush() {
    for (std::size_t off = 0; off < block_.size();) {
      const ssize_t n = ::write(fd_, block_.data() + off, block_.size() - off);
      if (n <= 0) {
        ok_ = false;
        break;
      }
      off += static_cast<std::size_t>(n);
    }
    written_ += block_.size();
    block_.clear();
  }

  int fd_;
  bool ok_ = true;
  std::uint64_t written_ = 0;
  std::vector<std::uint8_t> block_;
};

// Fragments of many files (runs of 200 to 2,200 pages, object and file ids
// and page numbers of their own, now and then a missing page) with other
// data between them: random bytes, some sectors of which begin like a page
// header and fail a later test, and one in 512 passes them all.
// Returns the number of fragments written.
int writeImage(const QString& path) {
  std::mt19937_64 nextRandom(88172645463325252ull);
  ImageWriter out(path);
  int fragments = 0;
  test::PageHeader h;
  while (out.sectors() < kImageSectors) {
    const std::uint64_t run = 200 + nextRandom() % 2000;
    h.objectId = static_cast<std::uint32_t>(nextRandom() % 100'000'000);
    h.fileId = static_cast<std::uint8_t>(1 + nextRandom() % 5);
    std::uint32_t page = static_cast<std::uint32_t>(nextRandom() % 10'000'000);
    for (std::uint64_t k = 0; k < run && out.sectors() + 16 <= kImageSectors; ++k, ++page) {
      std::uint8_t* bytes = out.append(test::kPageBytes);
      if (nextRandom() % 300 == 0) {  // a page lost to other data
        std::memset(bytes, 0, test::kPageBytes);
        continue;
      }
      h.pageNumber = page;
      h.prev = page - 1;
      h.next = page + 1;
      test::buildPage(std::span<std::uint8_t, test::kPageBytes>(bytes, test::kPageBytes), h);
    }
    ++fragments;
    const std::uint64_t noise = 16 * (nextRandom() % 64) + nextRandom() % 16;
    for (std::uint64_t s = 0; s < noise && out.sectors() < kImageSectors; ++s) {
      std::uint8_t* sector = out.append(512);
      for (int k = 0; k < 512; k += 8) {
        const std::uint64_t r = nextRandom();
        std::memcpy(sector + k, &r, 8);
      }
      if (s % 512 == 7) {
        sector[0] = 1;
        sector[1] = 1;
        sector[36] = 1;
        sector[11] = sector[19] = sector[35] = 0;
      }
    }
  }
  return out.ok() ? fragments : -1;
}

struct CountingSink : FragmentSink {
  int rows = 0;
  void take(const Fragment&) override { ++rows; }
};

// The engine alone over the same file through a device layer: no window, no
// table, no yields. What the window adds is the difference to the scan.
template <class YieldFn>
double engineSweep(const dfgh& w, const QString& path, int& rows, YieldFn& yield) {
  DiskAccess disk(w.tree());
  disk.OpenDisk(QStringLiteral("\\\\.\\") + path);
  ScanInputs in;
  in.ScanEndSector = static_cast<double>(kImageSectors);
  in.DeviceSectors = static_cast<double>(kImageSectors);
  const ScanPlan plan = planScan(in);
  const auto t0 = Clock::now();
  SectorSweep sweep(plan);
  DiskChunkSource source(disk, plan.ScanEndSector, path);
  CountingSink sink;
  for (std::int64_t c = 0; c <= plan.lastChunk(); ++c) sweep.sweepChunk(c, source, sink, yield);
  const double s = seconds(t0);
  disk.CloseDisk();
  rows = sink.rows;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
  qputenv("XDG_CONFIG_HOME", QDir(folder).filePath("config").toUtf8());
  const QString path = QDir(folder).filePath("sweep.img");
  const int fragments = writeImage(path);
  if (fragments < 0) {
    std::fprintf(stderr, "sweep_bench: cannot write %s\n", qPrintable(path));
    return 1;
  }
  // Written back first, so that neither the warm rounds nor the first eviction wait for it.
  if (QFile file(path); file.open(QIODevice::ReadOnly)) ::fsync(file.handle());
  std::vector<std::uint8_t> block(kPlainBlock);
  const std::uint64_t bytes = plainRead(path, block);  // into the page cache
  const double rssBefore = peakRssMb();

  dfgh w(Variant::Sector2026Wide);
  w.Text3.setText(path);
  w.Text9.setText(QString::number(kImageSectors));
  w.Text10.setText(QString::number(kImageSectors));
  const double loadAtStart = test::loadAverage();

  std::vector<double> plain, minimal, swept, engine, engineYields, emptying;
  int engineRows = 0;
  double storedRows = 0;
  NoYield none;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    if (plainRead(path, block) != bytes) {
      std::fprintf(stderr, "sweep_bench: short read of %s\n", qPrintable(path));
      return 1;
    }
    plain.push_back(seconds(t0));

    t0 = Clock::now();
    std::uint64_t headers = 0;
    if (test::minimalScan(path, block, headers) != bytes) {
      std::fprintf(stderr, "sweep_bench: short read of %s\n", qPrintable(path));
      return 1;
    }
    minimal.push_back(seconds(t0));

    t0 = Clock::now();
    w.ScanSectorFragments(w.Text3.text());
    swept.push_back(seconds(t0));
    if (w.sectorRoad->lastScanOutcome.kind != ScanOutcome::Kind::Complete) {
      std::fprintf(stderr, "sweep_bench: the scan did not complete: %s\n", qPrintable(w.sectorRoad->lastScanOutcome.text));
      return 1;
    }

    storedRows = w.frags->FragCount + 1;

    engine.push_back(engineSweep(w, path, engineRows, none));
    engineYields.push_back(engineSweep(w, path, engineRows, w.Yield));

    t0 = Clock::now();
    emptyForScan(*w.frags, w.Yield);
    emptying.push_back(seconds(t0));
  }
  const std::vector<test::ColdRun> cold = test::coldSeries(path, kColdRuns, block, [&w] {
    w.ScanSectorFragments(w.Text3.text());
    return w.sectorRoad->lastScanOutcome.kind == ScanOutcome::Kind::Complete;
  });
  if (cold.empty()) {
    std::fprintf(stderr, "sweep_bench: a cold scan failed or the image stayed in the page cache\n");
    return 1;
  }
  const test::ColdRatio coldRatio = test::pairedColdRatio(cold);

  const double gb = static_cast<double>(bytes) / 1e9;
  std::printf("sweep_image_gib: %.3f\n", static_cast<double>(bytes) / (1u << 30));
  std::printf("sweep_image_fragments_written: %d\n", fragments);
  std::printf("sweep_fragments_stored: %.0f\n", storedRows);
  std::printf("sweep_engine_fragments: %d\n", engineRows);
  std::printf("sweep_plain_read_gbps: %.2f\n", gb / median(plain));
  std::printf("sweep_gbps: %.2f\n", gb / median(swept));
  std::printf("sweep_vs_read_ratio: %.3f\n", median(plain) / median(swept));
  std::printf("sweep_minimal_scan_vs_read_ratio: %.3f\n", median(plain) / median(minimal));
  std::printf("sweep_vs_minimal_scan_ratio: %.3f\n", median(minimal) / median(swept));
  std::printf("sweep_engine_alone_vs_read_ratio: %.3f\n", median(plain) / median(engine));
  std::printf("sweep_engine_with_yields_vs_read_ratio: %.3f\n", median(plain) / median(engineYields));
  std::printf("sweep_ms: %.1f\n", median(swept) * 1e3);
  std::printf("sweep_wiring_ms: %.1f\n", (median(swept) - median(engineYields)) * 1e3);
  std::printf("sweep_table_emptying_ms: %.1f\n", median(emptying) * 1e3);
  std::printf("cold_sweep_vs_read_ratio: %.3f\n", coldRatio.ratio);
  std::printf("cold_sweep_pairs: %d\n", coldRatio.pairs);
  std::printf("cold_sweep_runs_s: %s\n", test::coldRunsText(cold).c_str());
  std::printf("cold_sweep_gbps: %.2f\n", gb / coldRatio.programSeconds);
  std::printf("cold_sweep_plain_read_gbps: %.2f\n", gb / coldRatio.plainSeconds);
  std::printf("sweep_peak_rss_mb: %.0f\n", peakRssMb());
  std::printf("sweep_rss_before_window_mb: %.0f\n", rssBefore);
  std::printf("sweep_load_average_1min: %.2f %.2f\n", loadAtStart, test::loadAverage());
  return 0;
}
