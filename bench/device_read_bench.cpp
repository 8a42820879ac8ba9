// The device layer against a plain read loop: sequential 16 MiB reads of a
// 1 GiB image from the page cache, as the sweeps read (around the sectors
// that fail, of which there are none here), both ways side by side in each round.
// Prints device_read_mib_s, plain_read_mib_s and device_vs_read_ratio.
#include <QString>

#include <chrono>
#include <cstdio>
#include <vector>

#include "sources/posix/system_tree.h"
#include "support/bench_measures.h"
#include "support/disk_image.h"

namespace {

using fendral::test::median;
using fendral::test::plainRead;

constexpr std::uint64_t kImageBytes = 1ull << 30;
constexpr std::int32_t kChunkBytes = 16 << 20;
constexpr int kRounds = 9;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <temporary folder>\n", argv[0]);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/device_read.img");
  {
    fendral::test::DiskImage image(path, kImageBytes);
    image.putFragment({.startSector = 0, .firstPage = 1, .lastPage = kImageBytes / 8192, .objectId = 5});
  }
  const fendral::SystemTree tree;
  std::vector<std::uint8_t> buffer(kChunkBytes);
  if (plainRead(path, buffer) != kImageBytes) {  // into the page cache
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    return 1;
  }

  std::vector<double> device, plain, ratio;
  for (int round = 0; round < kRounds; ++round) {
    auto t = Clock::now();
    const std::uint64_t a = plainRead(path, buffer);
    const double plainSeconds = seconds(t);
    t = Clock::now();
    const std::uint64_t b = fendral::test::layerRead(tree, path, buffer);
    const double deviceSeconds = seconds(t);
    if (a != kImageBytes || b != kImageBytes) {
      std::fprintf(stderr, "short read: %llu and %llu bytes\n", static_cast<unsigned long long>(a),
                   static_cast<unsigned long long>(b));
      return 1;
    }
    plain.push_back(kImageBytes / plainSeconds / (1 << 20));
    device.push_back(kImageBytes / deviceSeconds / (1 << 20));
    ratio.push_back(plainSeconds / deviceSeconds);
  }
  std::printf("device_read_mib_s: %.0f\n", median(device));
  std::printf("plain_read_mib_s: %.0f\n", median(plain));
  std::printf("device_vs_read_ratio: %.3f\n", median(ratio));
  return 0;
}
