// A block device read cold: plain buffered read() against O_DIRECT into an
// aligned buffer, both in 16 MiB blocks, the device layer's own read (as the
// sweeps read) and the by-sector sweep of the engine, over a read-only loop
// device on a 1 GiB file of this machine's disk. Before every run the file
// and the device leave the page cache; the four take turns in changing
// orders. Needs root and loop devices: without them it says so and why, and ends.
// Prints cold_loop_{buffered,direct,layer,sweep}_mib_s, the ratios to the
// buffered read, and the single runs.
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scan/disk_chunk_source.h"
#include "scan/scan_inputs.h"
#include "scan/sector_sweep.h"
#include "sources/disk_access.h"
#include "sources/no_yield.h"
#include "sources/posix/system_tree.h"
#include "support/bench_measures.h"
#include "support/loop_device.h"

namespace {

using fendral::test::median;

constexpr std::uint64_t kFileBytes = 1ull << 30;
constexpr std::size_t kBlockBytes = 16 << 20;
constexpr int kRounds = 8;  // each reader once in every place, after each of the others
constexpr double kMostCached = 0.01;

using Clock = std::chrono::steady_clock;

struct FreeAligned {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

int skipped(const std::string& why) {
  std::printf("cold_loop_skipped: %s\n", why.c_str());
  return 0;
}

// Bytes that no disk or host below can store as holes or compress away.
bool writeFile(const QString& path, std::span<std::uint8_t> block) {
  const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  bool ok = true;
  for (std::uint64_t done = 0; ok && done < kFileBytes; done += block.size()) {
    auto* words = reinterpret_cast<std::uint64_t*>(block.data());
    for (std::size_t k = 0; k < block.size() / 8; ++k) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      words[k] = x;
    }
    ok = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  }
  ok = ok && ::fdatasync(fd) == 0;
  ::close(fd);
  return ok;
}

// Out of the page cache: the backing file, and the loop device's own cache.
bool evict(const QString& file, const QString& device) {
  const int fd = ::open(device.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::ioctl(fd, BLKFLSBUF, 0) != 0) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return fendral::test::evictFromPageCache(file) <= kMostCached &&
         fendral::test::evictFromPageCache(device) <= kMostCached;
}

std::uint64_t readDevice(const QString& device, int flags, std::span<std::uint8_t> block) {
  const int fd = ::open(device.toUtf8().constData(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return 0;
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n <= 0) break;
    total += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return total;
}

struct CountingSink : fendral::FragmentSink {
  int rows = 0;
  void take(const fendral::Fragment&) override { ++rows; }
};

// The by-sector sweep of the engine over the whole device (no window): the
// bytes it swept.
std::uint64_t sweep(const fendral::SystemTree& tree, const QString& device) {
  fendral::DiskAccess disk(tree);
  if (!disk.OpenDisk(QStringLiteral("\\\\.\\") + device)) return 0;
  fendral::ScanInputs in;
  in.ScanEndSector = static_cast<double>(kFileBytes / 512);
  in.DeviceSectors = in.ScanEndSector;
  const fendral::ScanPlan plan = fendral::planScan(in);
  fendral::SectorSweep sweep(plan);
  fendral::DiskChunkSource source(disk, plan.ScanEndSector, device);
  CountingSink sink;
  fendral::NoYield none;
  for (std::int64_t c = 0; c <= plan.lastChunk(); ++c) sweep.sweepChunk(c, source, sink, none);
  const bool whole = source.faultyReads() == 0 && source.sourceEnd() < 0;
  disk.CloseDisk();
  return whole ? kFileBytes : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <temporary folder>\n", argv[0]);
    return 2;
  }
  if (const QString why = fendral::test::whyNoLoopDevices(); !why.isEmpty()) return skipped(why.toStdString());
  const QString file = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/device_direct.img");
  const std::unique_ptr<std::uint8_t, FreeAligned> memory(static_cast<std::uint8_t*>(std::aligned_alloc(4096, kBlockBytes)));
  const std::span<std::uint8_t> block(memory.get(), kBlockBytes);
  if (!writeFile(file, block)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return 1;
  }
  const fendral::test::LoopDevice loop(file);
  if (!loop.error().isEmpty()) return skipped(loop.error().toStdString());
  const QString device = loop.path();
  const fendral::SystemTree tree;

  enum Reader { Buffered, Direct, Layer, Sweep };
  const char kLetters[] = "bdls";
  const auto run = [&](Reader reader) {
    switch (reader) {
      case Buffered: return readDevice(device, 0, block);
      case Direct: return readDevice(device, O_DIRECT, block);
      case Layer: return fendral::test::layerRead(tree, device, block);
      case Sweep: return sweep(tree, device);
    }
    return std::uint64_t{0};
  };
  // The four rotations of one order and of its reverse: each reader in every
  // place, and after each of the others.
  constexpr std::array<std::array<Reader, 4>, 8> kOrders{{{Buffered, Direct, Layer, Sweep},
                                                         {Direct, Layer, Sweep, Buffered},
                                                         {Layer, Sweep, Buffered, Direct},
                                                         {Sweep, Buffered, Direct, Layer},
                                                         {Sweep, Layer, Direct, Buffered},
                                                         {Layer, Direct, Buffered, Sweep},
                                                         {Direct, Buffered, Sweep, Layer},
                                                         {Buffered, Sweep, Layer, Direct}}};

  // The first read of a freshly written file is slower than any after it: not timed.
  if (!evict(file, device) || run(Buffered) != kFileBytes) {
    std::fprintf(stderr, "cannot read %s cold\n", qPrintable(device));
    return 1;
  }
  std::array<std::vector<double>, 4> mibS;
  std::vector<double> directRatio, layerRatio, sweepRatio;
  std::string runs;
  for (int round = 0; round < kRounds; ++round) {
    std::array<double, 4> seconds{};
    for (const Reader reader : kOrders[round % kOrders.size()]) {
      if (!evict(file, device)) {
        std::fprintf(stderr, "%s stayed in the page cache\n", qPrintable(device));
        return 1;
      }
      const auto t0 = Clock::now();
      const std::uint64_t bytes = run(reader);
      seconds[reader] = std::chrono::duration<double>(Clock::now() - t0).count();
      if (bytes != kFileBytes) {
        std::fprintf(stderr, "short read (%c): %llu bytes\n", kLetters[reader], static_cast<unsigned long long>(bytes));
        return 1;
      }
      mibS[reader].push_back(kFileBytes / seconds[reader] / (1 << 20));
      char text[32];
      std::snprintf(text, sizeof text, "%s%c%.2f", runs.empty() ? "" : " ", kLetters[reader], seconds[reader]);
      runs += text;
    }
    directRatio.push_back(seconds[Buffered] / seconds[Direct]);
    layerRatio.push_back(seconds[Buffered] / seconds[Layer]);
    sweepRatio.push_back(seconds[Buffered] / seconds[Sweep]);
  }
  std::printf("cold_loop_buffered_mib_s: %.0f\n", median(mibS[Buffered]));
  std::printf("cold_loop_direct_mib_s: %.0f\n", median(mibS[Direct]));
  std::printf("cold_loop_layer_mib_s: %.0f\n", median(mibS[Layer]));
  std::printf("cold_loop_direct_vs_buffered_ratio: %.2f\n", median(directRatio));
  std::printf("cold_loop_layer_vs_buffered_ratio: %.2f\n", median(layerRatio));
  std::printf("cold_loop_sweep_mib_s: %.0f\n", median(mibS[Sweep]));
  std::printf("cold_loop_sweep_vs_buffered_ratio: %.2f\n", median(sweepRatio));
  std::printf("cold_loop_runs_s: %s\n", runs.c_str());
  return 0;
}
