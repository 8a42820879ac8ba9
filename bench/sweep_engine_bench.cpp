// Speed of the by-sector sweep engine (passes 1 to 3) over chunks in memory,
// and of the whole sweep fed from a file in the page cache against a plain
// sequential read of that file in 16 MiB blocks. Prints name: value lines.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scan/chunk_source.h"
#include "scan/page_checksum.h"
#include "scan/scan_inputs.h"
#include "scan/sector_sweep.h"
#include "sources/bytes.h"
#include "sources/no_yield.h"
#include "sources/yield.h"

namespace {

using namespace fendral;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSourceSectors = std::size_t{1} << 21;  // 1 GiB
constexpr double kGB = 1e9;
constexpr int kRounds = 5;

std::uint64_t rng = 88172645463325252ull;
std::uint64_t nextRandom() {
  rng ^= rng << 13;
  rng ^= rng >> 7;
  rng ^= rng << 17;
  return rng;
}

void fillRandom(std::vector<std::uint8_t>& bytes) {
  for (std::size_t k = 0; k + 8 <= bytes.size(); k += 8) {
    const std::uint64_t r = nextRandom();
    std::memcpy(bytes.data() + k, &r, 8);
  }
}

// Runs of 200 to 2,200 data-file pages (random row bytes, every tenth page
// sealed with its checksum) with random gaps between them: a full data disk.
void fillPages(std::vector<std::uint8_t>& source) {
  fillRandom(source);
  std::uint32_t pageNo = 100;
  std::size_t s = 0;
  while (s + 16 <= kSourceSectors) {
    const std::size_t run = 200 + nextRandom() % 2000;
    for (std::size_t k = 0; k < run && s + 16 <= kSourceSectors; ++k, s += 16, ++pageNo) {
      std::uint8_t* page = source.data() + s * 512;
      std::memset(page, 0, 96);
      page[0] = 1;
      page[1] = 1;
      putLe32(page, 8, pageNo - 1);
      putLe32(page, 16, pageNo + 1);
      putLe32(page, 24, 1234);
      putLe32(page, 32, pageNo);
      page[36] = 1;
      if (pageNo % 10 == 0) putLe32(page, kStoredChecksumAt, PageChecksum(page));
    }
    s += 16 * (nextRandom() % 64) + nextRandom() % 16;
    pageNo += 50'000;
  }
}

// A file read the way the device layer reads a source: one seek, then reads.
class FileSource : public ChunkSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  void seekToSector(double sector) override { lseek(fd_, static_cast<off_t>(sector) * 512, SEEK_SET); }
  std::size_t read(std::span<std::uint8_t> bytes) override {
    const ssize_t n = ::read(fd_, bytes.data(), bytes.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

 private:
  int fd_;
};

struct CountingSink : FragmentSink {
  std::size_t rows = 0;
  void take(const Fragment&) override { ++rows; }
};

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

ScanPlan planForSource() {
  ScanInputs in;
  in.ScanEndSector = kSourceSectors;
  in.DeviceSectors = kSourceSectors;
  return planScan(in);
}

// Passes 1 to 3 alone, each chunk's bytes copied into the buffer beforehand.
template <class YieldFn>
double engineSecondsPerChunk(const std::vector<std::uint8_t>& source, YieldFn& yield) {
  const ScanPlan plan = planForSource();
  SectorSweep sweep(plan);
  CountingSink sink;
  const std::size_t chunkBytes = sweep.chunkBuffer().size();
  const std::int64_t chunks = static_cast<std::int64_t>((source.size() - chunkBytes) / (SCAN_CHUNK_SECTORS * 512)) + 1;
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    double total = 0;
    for (std::int64_t c = 0; c < chunks; ++c) {
      std::memcpy(sweep.chunkBuffer().data(), source.data() + c * SCAN_CHUNK_SECTORS * 512, chunkBytes);
      const auto t0 = Clock::now();
      sweep.sweepChunk(c, sink, yield);
      total += seconds(t0);
    }
    best = std::min(best, total / static_cast<double>(chunks));
  }
  return best;
}

void benchEngine(const char* scene, const std::vector<std::uint8_t>& source) {
  Yielder yielder;
  yielder.setLoopRunner([] {});
  NoYield none;
  const double withYields = engineSecondsPerChunk(source, yielder);
  const double withoutYields = engineSecondsPerChunk(source, none);
  std::printf("%s_engine_gbps: %.1f\n", scene, SCAN_CHUNK_SECTORS * 512.0 / withYields / kGB);
  std::printf("%s_engine_us_per_chunk: %.1f\n", scene, withYields * 1e6);
  std::printf("%s_engine_us_per_chunk_without_yields: %.1f\n", scene, withoutYields * 1e6);
}

// The whole sweep as the window will run it, from a file in the page cache,
// against a plain read of the file in 16 MiB blocks; the two alternate so
// that both see the same load of the machine, and each keeps its best round.
void benchFile(const char* scene, const std::vector<std::uint8_t>& source) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/sweep_engine_bench.XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return;
  unlink(path.c_str());
  for (std::size_t off = 0; off < source.size();) {
    const ssize_t n = write(fd, source.data() + off, source.size() - off);
    if (n <= 0) {
      close(fd);
      return;
    }
    off += static_cast<std::size_t>(n);
  }
  std::vector<std::uint8_t> block(16 << 20);
  const ScanPlan plan = planForSource();
  SectorSweep sweep(plan);
  CountingSink sink;
  Yielder yield;
  yield.setLoopRunner([] {});
  FileSource file(fd);
  double plain = 1e30;
  double swept = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    for (off_t off = 0;; off += static_cast<off_t>(block.size()))
      if (pread(fd, block.data(), block.size(), off) <= 0) break;
    plain = std::min(plain, seconds(t0));
    yield.resetLoopGap();
    sink.rows = 0;
    t0 = Clock::now();
    for (std::int64_t c = 0; c <= plan.lastChunk(); ++c) sweep.sweepChunk(c, file, sink, yield);
    swept = std::min(swept, seconds(t0));
  }
  close(fd);
  const double size = static_cast<double>(source.size());
  std::printf("%s_file_plain_read_gbps: %.2f\n", scene, size / plain / kGB);
  std::printf("%s_file_sweep_gbps: %.2f\n", scene, size / swept / kGB);
  std::printf("%s_file_sweep_to_plain_read_ratio: %.3f\n", scene, plain / swept);
  std::printf("%s_file_fragments: %zu\n", scene, sink.rows);
  std::printf("%s_yield_max_loop_gap_ms: %.2f\n", scene,
              std::chrono::duration<double, std::milli>(yield.maxLoopGap()).count());
}

}  // namespace

int main() {
  std::vector<std::uint8_t> source(kSourceSectors * 512);
  fillPages(source);
  benchEngine("pages", source);
  benchFile("pages", source);
  fillRandom(source);
  benchEngine("noise", source);
  benchFile("noise", source);
  std::fill(source.begin(), source.end(), 0);
  benchEngine("zeros", source);
  return 0;
}
