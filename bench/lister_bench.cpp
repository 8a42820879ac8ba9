// The older page listers as the window runs them (a window state without a
// view) over a sparse 1 GiB image holding a few hundred pages, read from the
// page cache: the time of ScanDiskPagesBySector per GiB (a probe, a progress
// text and a yield for every sector) and the peak memory of the process,
// which the listers' run arrays would take 446 MB of if they were allocated
// whole for every call.
#include <QDir>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/bench_folder.h"
#include "support/bench_measures.h"
#include "support/disk_image.h"
#include "window/dfgh.h"

using namespace fendral;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kImageBytes = 1ull << 30;
constexpr std::uint64_t kImageSectors = kImageBytes / 512;
constexpr int kFragments = 120;
constexpr int kRounds = 5;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

}  // namespace

int main(int argc, char** argv) {
  const QString folder = test::benchFolder(argc, argv);
  const QString path = QDir(folder).filePath(QStringLiteral("lister.img"));
  int pages = 0;
  {
    test::DiskImage image(path, kImageBytes);
    // Runs of 1 to 4 pages spread over the image, on 4 KiB boundaries.
    const std::uint64_t stride = kImageSectors / kFragments / 8 * 8;
    for (int k = 0; k < kFragments; ++k) {
      const std::uint32_t first = 1000u * static_cast<std::uint32_t>(k) + 7;
      const std::uint32_t count = 1 + static_cast<std::uint32_t>(k % 4);
      image.putFragment({.startSector = stride * static_cast<std::uint64_t>(k) + 8,
                         .firstPage = first,
                         .lastPage = first + count - 1});
      pages += static_cast<int>(count);
    }
  }
  std::vector<std::uint8_t> block(16 << 20);
  if (test::plainRead(path, block) != kImageBytes) {  // into the page cache
    std::fprintf(stderr, "lister_bench: cannot read %s\n", qPrintable(path));
    return 1;
  }
  block = {};

  dfgh w(Variant::Sector2026Wide);
  w.CommonDialog1.fileName = path;
  w.Text9.setText(QString::number(kImageSectors));
  w.Text10.setText(QString::number(kImageSectors));
  w.Text11.setText(QStringLiteral("0"));

  std::vector<double> bySector;
  for (int round = 0; round < kRounds; ++round) {
    w.aserty.clearRows();
    const auto t0 = Clock::now();
    w.ScanDiskPagesBySector(path);
    bySector.push_back(seconds(t0));
  }
  const auto rowsBySector = w.aserty.rows().size();
  auto t0 = Clock::now();
  w.ScanDiskPages4K(path);
  const double disk4K = seconds(t0);
  t0 = Clock::now();
  w.ScanRangePagesBySector(path);
  const double rangeBySector = seconds(t0);

  const double gib = static_cast<double>(kImageBytes) / (1u << 30);
  std::printf("lister_image_pages: %d\n", pages);
  std::printf("lister_bysector_rows: %zu\n", rowsBySector);
  std::printf("lister_bysector_seconds_per_gib: %.2f\n", test::median(bySector) / gib);
  std::printf("lister_4k_seconds_per_gib: %.3f\n", disk4K / gib);
  std::printf("lister_range_bysector_seconds_per_gib: %.3f\n", rangeBySector / gib);
  std::printf("lister_peak_rss_mb: %.0f\n", test::peakRssMb());
  return 0;
}
