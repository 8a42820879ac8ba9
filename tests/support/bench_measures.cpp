/*
 * Timing helpers for the benchmarks. They read a file sequentially with read() or through
 * DiskAccess, drop the file from the page cache and check with mincore that it left, and take the
 * usual medians and process readings. coldSeries calls evictFromPageCache before each timed run
 * and times plainRead against the caller's program. pairedColdRatio expects the plain/program
 * layout that coldSeries produces and turns it into a median ratio.
 */
#include "support/bench_measures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sources/disk_access.h"

namespace fendral::test {

namespace {

// Reads the file front to back in blocks of block.size() bytes with read(),
// handing each block read to `look`; the bytes read, 0 when it cannot be opened.
// A template, so that the plain read pays for no call per block.
template <class Look>
std::uint64_t readBlocks(const QString& path, std::span<std::uint8_t> block, Look look) {
  const int fd = ::open(path.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened reports 0 bytes, just like an empty one.
  if (fd < 0) return 0;
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    // A read error ends the loop like end of file does; the bytes counted up to it are still
    // returned.
    if (n <= 0) break;
    // The last block may be short, so `look` gets only the n bytes actually read.
    look(block.first(static_cast<std::size_t>(n)));
    total += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return total;
}

}  // namespace

std::uint64_t plainRead(const QString& path, std::span<std::uint8_t> block) {
  return readBlocks(path, block, [](std::span<const std::uint8_t>) {});
}

std::uint64_t minimalScan(const QString& path, std::span<std::uint8_t> block, std::uint64_t& headers) {
  headers = 0;
  return readBlocks(path, block, [&headers](std::span<const std::uint8_t> bytes) {
    // Only whole 512-byte sectors are checked: a 4096-byte block gives 8, and a tail shorter than
    // 512 bytes is skipped.
    for (std::size_t s = 0; s + 512 <= bytes.size(); s += 512) {
      const std::uint8_t* sector = bytes.data() + s;
      // The comparison yields 0 or 1, so headers counts the matching sectors.
      headers += sector[0] == 1 && sector[1] != 0 && sector[2] < 16;
    }
  });
}

std::uint64_t layerRead(const SystemTree& tree, const QString& path, std::span<std::uint8_t> block) {
  DiskAccess disk(tree);
  if (!disk.OpenDisk(QStringLiteral("\\\\.\\") + path)) return 0;
  std::uint64_t total = 0;
  for (double chunk = 0;; ++chunk) {
    // Each chunk starts one block further on: a 1 MiB block is 2048 sectors, so chunk 3 starts at
    // sector 6144.
    disk.SeekToSector(chunk * static_cast<double>(block.size() / 512));
    const CarefulReader::Result read = disk.ReadBytesAround(block);
    // A read that met damage ends the loop without counting its bytes, and so does a read that
    // delivered nothing at the end.
    if (read.damaged || read.delivered == 0) break;
    total += read.delivered;
  }
  disk.CloseDisk();
  return total;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For an even count this takes the upper of the two middle values: {1, 2, 3, 4} gives 3.
  return values[values.size() / 2];
}

double peakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

double loadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    // The first field of /proc/loadavg is the one-minute average; a failed parse keeps -1.
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

double evictFromPageCache(const QString& path) {
  const int fd = ::open(path.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ::fdatasync(fd);  // dirty pages cannot be dropped
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  double cached = 0;
  const off_t bytes = ::lseek(fd, 0, SEEK_END);
  const long pageBytes = ::sysconf(_SC_PAGESIZE);
  if (bytes > 0) {
    // mincore works on a mapping's addresses, so the file is mapped just to ask which of its pages
    // are resident.
    void* map = ::mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
      // When the file cannot be mapped, it is reported as fully cached, so that coldSeries rejects
      // it.
      cached = 1;
    } else {
      // One entry per page, rounded up: 10000 bytes with 4096-byte pages gives 3.
      std::vector<unsigned char> resident(static_cast<std::size_t>((bytes + pageBytes - 1) / pageBytes));
      if (::mincore(map, static_cast<std::size_t>(bytes), resident.data()) == 0)
        cached = static_cast<double>(std::count_if(resident.begin(), resident.end(),
                                                   [](unsigned char r) { return (r & 1) != 0; })) /
                 static_cast<double>(resident.size());
      else
        cached = 1;
      ::munmap(map, static_cast<std::size_t>(bytes));
    }
  }
  ::close(fd);
  return cached;
}

std::vector<ColdRun> coldSeries(const QString& path, int runs, std::span<std::uint8_t> block,
                                const std::function<bool()>& run) {
  constexpr double kMostCached = 0.01;
  std::vector<ColdRun> series;
  // The first read of a freshly written file is slower than any after it: not timed.
  if (evictFromPageCache(path) > kMostCached || plainRead(path, block) == 0) return {};
  for (int k = 0; k < 2 * runs; ++k) {
    // Plain runs fall at k mod 4 equal to 0 or 3, giving r p p r r p p r; a final half group holds
    // one of each, so each kind gets exactly `runs` slots.
    const bool plain = k % 4 == 0 || k % 4 == 3;
    // Every timed run is checked for eviction, and any failure discards the whole series.
    if (evictFromPageCache(path) > kMostCached) return {};
    const auto t0 = std::chrono::steady_clock::now();
    if (plain ? plainRead(path, block) == 0 : !run()) return {};
    series.push_back({plain, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()});
  }
  return series;
}

ColdRatio pairedColdRatio(const std::vector<ColdRun>& runs) {
  constexpr double kSpeedStep = 1.25;
  std::vector<double> plain;
  for (const ColdRun& r : runs)
    if (r.plain) plain.push_back(r.seconds);
  std::sort(plain.begin(), plain.end());
  double threshold = INFINITY;
  double step = kSpeedStep;
  // Only a step at least 1.25 times, and larger than any step found before, moves the split. For
  // plain times 1.5, 1.5, 4, 4 the step is 2.67, so the threshold becomes sqrt(1.5 × 4) ≈ 2.45.
  for (std::size_t k = 1; k < plain.size(); ++k)
    if (plain[k] >= step * plain[k - 1]) {
      // Raising the bar to this step means a later step replaces it only if it is at least as
      // large.
      step = plain[k] / plain[k - 1];
      threshold = std::sqrt(plain[k] * plain[k - 1]);
    }
  // With no qualifying step the threshold stays infinite, so every run counts as fast and all runs
  // pair as one speed.
  const auto slow = [threshold](const ColdRun& r) { return r.seconds > threshold; };

  ColdRatio result;
  std::vector<double> ratios, program;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].plain) continue;
    program.push_back(runs[k].seconds);
    // The nearest plain read of the same speed, the earlier one of two as near.
    const ColdRun* pair = nullptr;
    // The distance grows from 1, and k - d is tried before k + d, so of two equally near plain
    // reads the earlier one wins.
    for (std::size_t d = 1; d < runs.size() && !pair; ++d)
      for (const std::size_t j : {k - d, k + d})  // k - d wraps past the end when d > k
        if (j < runs.size() && runs[j].plain && slow(runs[j]) == slow(runs[k])) {
          pair = &runs[j];
          break;
        }
    // A program run with no plain read of its own speed is left out, so `pairs` can be smaller
    // than the number of program runs.
    if (pair) ratios.push_back(pair->seconds / runs[k].seconds);
  }
  // A ratio above 1 means the program took less time than the plain read beside it.
  result.ratio = median(ratios);
  result.pairs = static_cast<int>(ratios.size());
  result.programSeconds = median(program);
  result.plainSeconds = median(plain);
  return result;
}

std::string coldRunsText(const std::vector<ColdRun>& runs) {
  std::string text;
  char run[32];
  for (const ColdRun& r : runs) {
    // Each entry gets a space before it except the first; 'r' marks a plain read and 'p' a program
    // run.
    std::snprintf(run, sizeof run, "%s%c%.2f", text.empty() ? "" : " ", r.plain ? 'r' : 'p', r.seconds);
    text += run;
  }
  return text;
}

}  // namespace fendral::test
