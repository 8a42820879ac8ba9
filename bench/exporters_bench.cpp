// The four older exports over 100,000 fragments of two pages each in a sparse
// image: ok10_Click, AnalyzeFragmentHeads and ok1_Click over FragTable rows 0
// to 99,999, ok_Click over 100,000 rows of aserty. Every tenth fragment holds
// page 32 with a path, every tenth another starts with page 0. Prints the
// median time of each export, the slowest of them and the peak memory.
#include <QDir>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "sources/number_texts.h"
#include "support/bench_folder.h"
#include "support/bench_measures.h"
#include "support/disk_image.h"
#include "window/dfgh.h"

using namespace fendral;

namespace {

constexpr int kFragments = 100'000;
constexpr std::uint64_t kFirstSector = 1'000'000;
constexpr std::uint64_t kSpacing = 64;  // sectors from one fragment to the next: 32 of holes between

struct Placed {
  std::uint32_t first;
  std::uint64_t start;
};

std::vector<Placed> placeFragments(const QString& path) {
  std::vector<Placed> placed;
  test::DiskImage image(path, (kFirstSector + kFragments * kSpacing + 1) * 512);
  for (int k = 0; k < kFragments; ++k) {
    test::FragmentSpec f;
    f.startSector = kFirstSector + k * kSpacing;
    f.firstPage = k % 10 == 0 ? 31 : k % 10 == 5 ? 0 : 100 + k;
    f.lastPage = f.firstPage + 1;
    f.pageType = f.firstPage == 0 ? 15 : 1;
    f.fileId = static_cast<std::uint8_t>(1 + k % 3);
    if (k % 10 == 0) f.path = QStringLiteral("C:\\Data\\shop_%1.mdf").arg(k);
    image.putFragment(f);
    placed.push_back({f.firstPage, f.startSector});
  }
  return placed;
}

void fillTable(dfgh& w, const std::vector<Placed>& placed) {
  FragTable& t = *w.frags;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    t.FragFirstPage[i] = placed[i].first;
    t.FragLastPage[i] = placed[i].first + 1;
    t.FragStartSector[i] = static_cast<double>(placed[i].start);
    t.FragEndSector[i] = static_cast<double>(placed[i].start) + 31;
  }
  w.Text16.setText(spacedDecimalText(static_cast<double>(placed.size() - 1)));
}

void fillRunList(dfgh& w, const std::vector<Placed>& placed) {
  w.aserty.clearRows();
  for (const Placed& p : placed)
    w.aserty.addRow({decimalText(p.first),
                     {decimalText(p.first + 1), decimalText(static_cast<double>(p.start)),
                      decimalText(static_cast<double>(p.start) + 31)}});
}

}  // namespace

int main(int argc, char** argv) {
  const QString folder = test::benchFolder(argc, argv);
  const QString imagePath = QDir(folder).filePath("fragments.img");
  const std::vector<Placed> placed = placeFragments(imagePath);

  dfgh w(Variant::Sector2026Wide);
  w.CaptionTag = QStringLiteral("55501000123");
  w.Text3.setText(imagePath);
  w.Text9.setText(QStringLiteral("4294967295"));
  fillTable(w, placed);
  fillRunList(w, placed);

  const struct {
    const char* figure;
    void (dfgh::*call)();
  } exports[] = {
      {"exporters_ok10_seconds", &dfgh::ok10_Click},
      {"exporters_heads_seconds", &dfgh::AnalyzeFragmentHeads},
      {"exporters_ok1_seconds", &dfgh::ok1_Click},
      {"exporters_ok_seconds", &dfgh::ok_Click},
  };
  const QString allRows = QStringLiteral(" 100000");
  double slowest = 0;
  for (const auto& e : exports) {
    std::vector<double> seconds;
    for (int round = 0; round < 3; ++round) {
      const auto start = std::chrono::steady_clock::now();
      (w.*e.call)();
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      // Every fragment is written, and nothing failed.
      if (!w.Text7.text().endsWith(allRows)) {
        std::fprintf(stderr, "exporters_bench: %s did not export every row: %s\n", e.figure,
                     qPrintable(w.Text7.text().right(300)));
        return 1;
      }
    }
    const double median = test::median(seconds);
    slowest = std::max(slowest, median);
    std::printf("%s: %.3f\n", e.figure, median);
  }
  std::printf("exporters_100k_seconds: %.3f\n", slowest);
  std::printf("exporters_peak_rss_mb: %.0f\n", test::peakRssMb());
  return 0;
}
