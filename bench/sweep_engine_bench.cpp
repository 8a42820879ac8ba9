// Speed of the by-sector sweep engine (passes 1 to 3) over in-memory sources,
// and of the same sweep fed from a file in the page cache against a plain
// sequential read of that file. Prints name: value lines.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "scan/no_yield.h"
#include "scan/page_checksum.h"
#include "scan/scan_inputs.h"
#include "scan/sector_sweep.h"
#include "sources/bytes.h"
#include "window/yield.h"

namespace {

using namespace fendral;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSourceSectors = std::size_t{1} << 20;  // 512 MiB
constexpr double kGB = 1e9;

std::uint64_t rng = 88172645463325252ull;
std::uint64_t nextRandom() {
  rng ^= rng << 13;
  rng ^= rng >> 7;
  rng ^= rng << 17;
  return rng;
}

void fillRandom(std::uint8_t* bytes, std::size_t n) {
  for (std::size_t k = 0; k + 8 <= n; k += 8) {
    const std::uint64_t r = nextRandom();
    std::memcpy(bytes + k, &r, 8);
  }
}

// Runs of data-file pages (random row bytes, every tenth page sealed) with
// random gaps between them.
void fillPages(std::vector<std::uint8_t>& source) {
  fillRandom(source.data(), source.size());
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
      if (pageNo % 10 == 0) putLe32(page, 60, PageChecksum(page));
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

// Best of three runs of fn, in seconds.
double bestOf(const std::function<void()>& fn) {
  double best = 1e30;
  for (int k = 0; k < 3; ++k) {
    const auto t0 = Clock::now();
    fn();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

ScanPlan planFor(double sectors) {
  ScanInputs in;
  in.ScanEndSector = sectors;
  in.DeviceSectors = sectors;
  return planScan(in);
}

// Chunks whose own sectors lie inside the in-memory source.
std::int64_t ownChunks() { return static_cast<std::int64_t>(kSourceSectors / SCAN_CHUNK_SECTORS) - 1; }

template <class YieldFn>
void benchInMemory(const char* scene, const std::vector<std::uint8_t>& source, YieldFn& yield, const char* yieldName) {
  const ScanPlan plan = planFor(kSourceSectors);
  SectorSweep sweep(plan);
  CountingSink sink;
  const std::int64_t chunks = ownChunks();
  const std::size_t readBytes = sweep.chunkBuffer().size();
  // Passes 1 to 3 alone: each chunk's bytes copied in outside the timing.
  double engine = 0;
  for (int round = 0; round < 3; ++round) {
    double total = 0;
    for (std::int64_t c = 0; c < chunks; ++c) {
      std::memcpy(sweep.chunkBuffer().data(), source.data() + c * SCAN_CHUNK_SECTORS * 512, readBytes);
      const auto t0 = Clock::now();
      sweep.sweepChunk(c, sink, yield);
      total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    engine = round == 0 ? total : std::min(engine, total);
  }
  const double advanced = static_cast<double>(chunks) * SCAN_CHUNK_SECTORS * 512;
  std::printf("%s_%s_engine_gbps: %.2f\n", scene, yieldName, advanced / engine / kGB);
  std::printf("%s_%s_engine_us_per_chunk: %.1f\n", scene, yieldName, engine / chunks * 1e6);
  // With the copy of each chunk, as a read from the page cache would do it.
  const double withCopy = bestOf([&] {
    for (std::int64_t c = 0; c < chunks; ++c) {
      std::memcpy(sweep.chunkBuffer().data(), source.data() + c * SCAN_CHUNK_SECTORS * 512, readBytes);
      sweep.sweepChunk(c, sink, yield);
    }
  });
  std::printf("%s_%s_copy_and_engine_gbps: %.2f\n", scene, yieldName, advanced / withCopy / kGB);
  std::printf("%s_fragments: %zu\n", scene, sink.rows);
}

void benchPlainCopy(const std::vector<std::uint8_t>& source) {
  std::vector<std::uint8_t> block(16 << 20);
  const double t = bestOf([&] {
    for (std::size_t off = 0; off + block.size() <= source.size(); off += block.size())
      std::memcpy(block.data(), source.data() + off, block.size());
  });
  std::printf("memcpy_16mib_gbps: %.2f\n", static_cast<double>(source.size()) / t / kGB);
}

// The sweep as the window will run it, from a file in the page cache, against
// a plain read of the same file in 16 MiB blocks; the two alternate so that
// both see the same load of the machine, and each keeps its best round.
void benchFile(const std::vector<std::uint8_t>& source) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/sweep_engine_bench.XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return;
  unlink(path.c_str());
  for (std::size_t off = 0; off < source.size();) {
    const ssize_t n = write(fd, source.data() + off, source.size() - off);
    if (n <= 0) return;
    off += static_cast<std::size_t>(n);
  }
  std::vector<std::uint8_t> block(16 << 20);
  const ScanPlan plan = planFor(kSourceSectors);
  SectorSweep sweep(plan);
  CountingSink sink;
  Yielder yield;
  yield.setLoopRunner([] {});
  FileSource file(fd);
  double plain = 1e30;
  double swept = 1e30;
  for (int round = 0; round < 7; ++round) {
    auto t0 = Clock::now();
    for (off_t off = 0;; off += static_cast<off_t>(block.size()))
      if (pread(fd, block.data(), block.size(), off) <= 0) break;
    plain = std::min(plain, std::chrono::duration<double>(Clock::now() - t0).count());
    yield.resetLoopGap();
    t0 = Clock::now();
    for (std::int64_t c = 0; c <= plan.lastChunk(); ++c) sweep.sweepChunk(c, file, sink, yield);
    swept = std::min(swept, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  close(fd);
  const double size = static_cast<double>(source.size());
  std::printf("file_plain_read_gbps: %.2f\n", size / plain / kGB);
  std::printf("file_sweep_gbps: %.2f\n", size / swept / kGB);
  std::printf("file_sweep_to_plain_read_ratio: %.3f\n", plain / swept);
  std::printf("yield_max_loop_gap_ms: %.3f\n", std::chrono::duration<double, std::milli>(yield.maxLoopGap()).count());
}

}  // namespace

int main() {
  std::vector<std::uint8_t> source(kSourceSectors * 512);
  NoYield none;
  Yielder yielder;
  yielder.setLoopRunner([] {});

  fillPages(source);
  benchPlainCopy(source);
  benchInMemory("pages", source, none, "noyield");
  benchInMemory("pages", source, yielder, "yielder");
  benchFile(source);

  fillRandom(source.data(), source.size());
  benchInMemory("noise", source, none, "noyield");
  benchInMemory("noise", source, yielder, "yielder");
  benchFile(source);

  std::fill(source.begin(), source.end(), 0);
  benchInMemory("zeros", source, none, "noyield");
  benchInMemory("zeros", source, yielder, "yielder");
  return 0;
}
