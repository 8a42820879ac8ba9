// The whole by-sector road as the program runs it, with its real window made
// off-screen: from the tick of the timer raw (its one-second arming delay left
// out) to the closed report files, over a synthetic image of 4 GiB, side by
// side with a plain sequential read of the same file in 16 MiB blocks: warm
// (the image in the page cache) and cold (evicted before every run). Prints
// the ratios of the two speeds, the peak memory of the process and the longest
// time the message loop waited during the road.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "sources/number_texts.h"
#include "support/bench_folder.h"
#include "support/bench_measures.h"
#include "support/disk_image.h"
#include "window/dfgh.h"
#include "window/qt/main_window.h"
#include "window/sector_road/sector_road.h"

using namespace fendral;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kImageSectors = std::uint64_t{1} << 23;  // 4 GiB
constexpr int kRounds = 7;
constexpr int kColdRuns = 12;

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A full data disk: runs of 200 to 2,200 pages at any sector, noise between
// them, every twentieth run a file's start holding its path in page 32.
std::size_t fillImage(test::DiskImage& image) {
  std::uint64_t rng = 88172645463325252ull;
  const auto next = [&rng] {
    rng ^= rng << 13;
    rng ^= rng >> 7;
    rng ^= rng << 17;
    return rng;
  };
  std::uint32_t pageNo = 100;
  std::uint64_t s = 0;
  std::size_t runs = 0;
  while (true) {
    const std::uint64_t gap = 16 * (next() % 64) + next() % 16 + 1;
    const std::uint32_t pages = 200 + static_cast<std::uint32_t>(next() % 2000);
    if (s + gap + 16ull * pages > kImageSectors) break;
    image.putNoise(s, gap, runs + 1);
    s += gap;
    test::FragmentSpec spec{.startSector = s, .firstPage = pageNo, .lastPage = pageNo + pages - 1,
                            .objectId = 1234, .fileId = 1};
    if (runs % 20 == 0) {
      spec.firstPage = 1;
      spec.lastPage = pages;
      spec.path = QStringLiteral("D:\\Data\\shop_%1.mdf").arg(runs);
    }
    image.putFragment(spec);
    s += 16ull * pages;
    pageNo += 50'000;
    ++runs;
  }
  image.putNoise(s, kImageSectors - s, 7);
  return runs;
}

double plainReadSeconds(const QString& path, std::vector<std::uint8_t>& block) {
  const auto t0 = Clock::now();
  test::plainRead(path, block);
  return secondsSince(t0);
}

}  // namespace

int main(int argc, char** argv) {
  const QString folder = test::benchFolder(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString runtime = QDir(folder).filePath("runtime");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

  const QString imagePath = QDir(folder).filePath("disk.img");
  std::size_t runs = 0;
  {
    test::DiskImage image(imagePath, kImageSectors * 512);
    runs = fillImage(image);
  }
  // Written back before the road, so that its report files do not wait behind 4 GiB of dirty pages.
  if (QFile file(imagePath); file.open(QIODevice::ReadOnly)) ::fsync(file.handle());

  // The program as main() makes it.
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  dfgh state(Variant::Sector2026Wide);
  MainWindow window(state);
  state.Form_Load();
  window.show();
  QApplication::processEvents();
  // The image as the open dialog gives it.
  state.CommonDialog1.showOpenHook = [&imagePath](FileDialog& dialog) { dialog.fileName = imagePath; };
  state.Command2_Click();
  std::vector<std::uint8_t> block(16 << 20);
  plainReadSeconds(imagePath, block);  // into the page cache

  const double loadAtStart = test::loadAverage();
  std::vector<double> road, plain, minimal;
  double maxGapMs = 0;
  bool complete = true;
  for (int round = 0; round < kRounds; ++round) {
    plain.push_back(plainReadSeconds(imagePath, block));
    const auto m0 = Clock::now();
    std::uint64_t headers = 0;
    test::minimalScan(imagePath, block, headers);
    minimal.push_back(secondsSince(m0));
    state.Command800_Click();
    state.Yield.resetLoopGap();
    const auto t0 = Clock::now();
    state.raw.tick();
    road.push_back(secondsSince(t0));
    maxGapMs = std::max(maxGapMs, std::chrono::duration<double, std::milli>(state.Yield.maxLoopGap()).count());
    complete = complete && state.sectorRoad->lastScanOutcome.kind == ScanOutcome::Kind::Complete &&
               state.Label4.text().endsWith(QStringLiteral("100%")) && state.Command800.enabled() &&
               state.Text7.text().endsWith(spacedDecimalText(static_cast<double>(runs)));
  }
  if (!complete) {
    std::fprintf(stderr, "road_bench: the road did not complete: %s\n", qPrintable(state.Text7.text()));
    return 1;
  }

  double coldMaxGapMs = 0;
  const std::vector<test::ColdRun> cold = test::coldSeries(imagePath, kColdRuns, block, [&] {
    state.Command800_Click();
    state.Yield.resetLoopGap();
    state.raw.tick();
    coldMaxGapMs = std::max(coldMaxGapMs, std::chrono::duration<double, std::milli>(state.Yield.maxLoopGap()).count());
    return state.sectorRoad->lastScanOutcome.kind == ScanOutcome::Kind::Complete;
  });
  if (cold.empty()) {
    std::fprintf(stderr, "road_bench: a cold road failed or the image stayed in the page cache\n");
    return 1;
  }
  const test::ColdRatio coldRatio = test::pairedColdRatio(cold);
  const double roadS = test::median(road), plainS = test::median(plain);
  const double gib = kImageSectors * 512.0 / (1 << 30);
  std::printf("road_vs_read_ratio: %.3f\n", plainS / roadS);
  std::printf("road_minimal_scan_vs_read_ratio: %.3f\n", plainS / test::median(minimal));
  std::printf("road_vs_minimal_scan_ratio: %.3f\n", test::median(minimal) / roadS);
  std::printf("road_seconds: %.2f\n", roadS);
  std::printf("road_gib_s: %.2f\n", gib / roadS);
  std::printf("road_plain_read_gib_s: %.2f\n", gib / plainS);
  std::printf("road_fragments: %zu\n", runs);
  std::printf("road_peak_rss_mb: %.0f\n", test::peakRssMb());
  std::printf("road_max_loop_gap_ms: %.1f\n", maxGapMs);
  std::printf("cold_road_vs_read_ratio: %.3f\n", coldRatio.ratio);
  std::printf("cold_road_pairs: %d\n", coldRatio.pairs);
  std::printf("cold_road_runs_s: %s\n", test::coldRunsText(cold).c_str());
  std::printf("cold_road_gib_s: %.2f\n", gib / coldRatio.programSeconds);
  std::printf("cold_road_plain_read_gib_s: %.2f\n", gib / coldRatio.plainSeconds);
  std::printf("cold_road_max_loop_gap_ms: %.1f\n", coldMaxGapMs);
  std::printf("road_load_average_1min: %.2f %.2f\n", loadAtStart, test::loadAverage());
  return 0;
}
