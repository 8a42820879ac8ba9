// The by-sector report of one full batch: 600,001 fragments, a tenth of them
// holding page 32, whose path is read from a sparse synthetic image. Prints the
// median time of the report and the peak memory of the process.
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "support/bench_folder.h"
#include "support/bench_measures.h"
#include "support/disk_image.h"
#include "window/dfgh.h"

using namespace fendral;
using test::peakRssMb;

namespace {

constexpr int kRows = 600'001;
constexpr int kPage32Pages = 4096;         // distinct pages 32 the rows point at
constexpr double kPage32Base = 1'000'000;  // sector of the first of them
constexpr double kPage32Step = 64;

// Rows as a scan stores them: most start on a multiple of 8 sectors; every
// tenth holds page 32 (First 0 or 20) and lies so that its page 32 is one of the
// pages written into the image.
void fillTable(FragTable& t) {
  for (int i = 0; i < kRows; ++i) {
    double first, last, start;
    if (i % 10 == 0) {
      first = (i / 10) % 2 == 0 ? 0 : 20;
      last = first + 40;
      start = kPage32Base + ((i / 10) % kPage32Pages) * kPage32Step - 512 + first * 16;
    } else {
      first = 1000 + (i * 7) % 100'000;
      last = first + i % 300;
      start = 2'000'000 + i * 4096.0 + (i % 8 == 7 ? 4 : 0);
    }
    t.FragFirstPage[i] = first;
    t.FragLastPage[i] = last;
    t.FragStartSector[i] = start;
    t.FragEndSector[i] = start + 15;
    t.FragMaxPrevPage[i] = last - 1;
    t.FragPageAtMaxNext[i] = last - 1;
    t.FragFileId[i] = 1 + i % 3;
    t.FragMaxNextPage[i] = -50;
    t.FragObjectId[i] = 117'575'457 + i % 1000;
  }
  t.FragCount = kRows - 1;
}

}  // namespace

int main(int argc, char** argv) {
  const QString folder = test::benchFolder(argc, argv);
  const QString driveC = QDir(folder).filePath("c");

  const QString imagePath = QDir(folder).filePath("disk.img");
  {
    test::DiskImage image(imagePath, 2ull << 40);  // 2 TiB, nearly all holes
    for (int k = 0; k < kPage32Pages; ++k) {
      test::PageHeader h;
      h.pageNumber = 32;
      h.databasePath = QStringLiteral("C:\\Data\\shop_%1.mdf").arg(k);
      image.putPage(static_cast<std::uint64_t>(kPage32Base + k * kPage32Step), h);
    }
  }

  dfgh w(Variant::Sector2026Wide);
  w.CaptionTag = QStringLiteral("55501000123");
  w.Text3.setText(imagePath);
  w.Text9.setText(QStringLiteral("4294967295"));
  const double rssBefore = peakRssMb();

  std::vector<double> seconds;
  for (int round = 0; round < 3; ++round) {
    fillTable(*w.frags);
    const auto start = std::chrono::steady_clock::now();
    w.ok102022_Click();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(seconds.begin(), seconds.end());

  qint64 listBytes = 0;
  for (const QFileInfo& f : QDir(driveC).entryInfoList(QDir::Files))
    if (f.fileName().endsWith("_list.txt") && !f.fileName().contains("cu8")) listBytes = f.size();
  if (!w.Label4.text().endsWith("100%") || listBytes == 0) {
    std::fprintf(stderr, "report_bench: the report did not complete: %s\n", qPrintable(w.Text7.text()));
    return 1;
  }
  std::printf("report_600k_seconds: %.3f\n", seconds[1]);
  std::printf("report_600k_peak_rss_mb: %.0f\n", peakRssMb());
  std::printf("report_600k_rss_before_mb: %.0f\n", rssBefore);
  std::printf("report_600k_list_file_mb: %.1f\n", listBytes / 1048576.0);
  return 0;
}
