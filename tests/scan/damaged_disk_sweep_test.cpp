// A by-sector sweep of a disk whose chosen sectors fail, read through the
// device layer: it finds what a sweep of the same disk finds with only those
// sectors zeroed, wherever they lie in a chunk.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <tuple>
#include <vector>

#include "scan/disk_chunk_source.h"
#include "scan/scan_image.h"
#include "scan/scan_status_texts.h"
#include "sources/disk_access.h"
#include "support/failing_sectors.h"

namespace fendral {
namespace {

using test::FailingSectors;
using test::PageSpec;
using test::ScanImage;

constexpr std::size_t kSectors = 70'000;  // chunks 0 to 2
constexpr std::size_t kRunAt = 32'600;    // pages 500 to 529, across the first chunk boundary
constexpr std::uint32_t kRunFirst = 500;
constexpr std::uint32_t kRunPages = 30;

// Lone pages every 1,000 sectors and the run: pages with right checksums.
ScanImage pagesImage() {
  ScanImage image(kSectors);
  for (std::uint32_t k = 1; k < kSectors / 1'000; ++k)
    if (k * 1'000 + 16 <= kRunAt || k * 1'000 >= kRunAt + 16 * kRunPages) image.putPage(k * 1'000, {.pageNo = k});
  for (std::uint32_t k = 0; k < kRunPages; ++k) {
    const std::size_t at = kRunAt + 16 * k;
    image.putPage(at, {.pageNo = kRunFirst + k});
    std::fill(image.sector(at + 1), image.sector(at + 16), static_cast<std::uint8_t>(k + 1));
    image.sealPage(at);
  }
  return image;
}

using Row = std::tuple<double, double, double, double>;
std::vector<Row> rowsOf(const std::vector<Fragment>& fragments) {
  std::vector<Row> rows;
  for (const Fragment& f : fragments)
    rows.emplace_back(f.FragFirstPage, f.FragLastPage, f.FragStartSector, f.FragEndSector);
  return rows;
}

// An image file of `sectors` zero sectors opened through a device whose
// chosen sectors fail.
struct FailingImage {
  FailingImage(std::int64_t sectors, const std::vector<SectorRange>& failing)
      : path(dir.filePath(QStringLiteral("disk.img"))), device(failing), tree(device.tree()), disk(tree) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(sectors * 512));
    file.close();
    EXPECT_TRUE(disk.OpenDisk(QStringLiteral("\\\\.\\") + path));
  }
  QTemporaryDir dir;
  QString path;
  FailingSectors device;
  SystemTree tree;
  DiskAccess disk;
};

struct CountingChunks : DiskChunkSource {
  using DiskChunkSource::DiskChunkSource;
  std::size_t read(std::span<std::uint8_t> bytes) override {
    ++calls;
    return DiskChunkSource::read(bytes);
  }
  int calls = 0;
};

struct Swept {
  std::vector<Row> rows;
  UnreadableSectors unreadable;
  int chunkReads = 0;
  int faultyReads = 0;
  std::int64_t deviceReads = 0;
};

Swept sweepFailing(const ScanImage& image, const std::vector<SectorRange>& failing, double endSector = kSectors) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("disk.img"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(image.bytes().data()), static_cast<qint64>(image.bytes().size()));
  file.close();
  const FailingSectors device(failing);
  const SystemTree tree = device.tree();
  DiskAccess disk(tree);
  EXPECT_TRUE(disk.OpenDisk(QStringLiteral("\\\\.\\") + path));
  CountingChunks chunks(disk, endSector, path);
  Swept swept;
  swept.rows = rowsOf(test::sweepSource(chunks, test::inputsForSource(endSector)));
  swept.unreadable = chunks.unreadable();
  swept.chunkReads = chunks.calls;
  swept.faultyReads = chunks.faultyReads();
  swept.deviceReads = device.reads();
  return swept;
}

// The same image with the sectors that were not read holding zeros.
std::vector<Row> sweepZeroed(ScanImage image, const UnreadableSectors& zeroed) {
  for (const SectorRange& r : zeroed.ranges())
    std::fill(image.sector(static_cast<std::size_t>(r.first)), image.sector(static_cast<std::size_t>(r.end)), 0);
  return rowsOf(test::sweepImage(image, test::inputsForSource(kSectors)));
}

TEST(DamagedDiskSweepTest, OnlyTheSectorsThatFailAreMissing) {
  const std::size_t page510 = kRunAt + 16 * 10;
  const struct Case {
    const char* what;
    std::vector<SectorRange> failing;
    bool oneRun;  // the run still comes out as one fragment, 500 to 529
  } cases[] = {
      {"a sector of a page's body", {{page510 + 5, page510 + 6}}, true},
      {"the header of a page: the gap is bridged", {{page510, page510 + 1}}, true},
      {"a sector early in the chunk the run starts in", {{100, 101}}, true},
      {"a 4 KiB page of sectors before the run", {{kRunAt - 40, kRunAt - 32}}, true},
      {"three pages' headers",
       {{kRunAt + 16 * 5, kRunAt + 16 * 5 + 1}, {kRunAt + 16 * 6, kRunAt + 16 * 6 + 1}, {kRunAt + 16 * 7, kRunAt + 16 * 7 + 1}},
       true},
      {"a stretch long enough to be skipped", {{5'000, 15'000}}, false},
  };
  const ScanImage image = pagesImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Swept swept = sweepFailing(image, c.failing);
    UnreadableSectors failing;
    for (const SectorRange& r : c.failing) failing.add(r.first, r.end);
    if (c.oneRun) {
      EXPECT_EQ(swept.unreadable.ranges(), failing.ranges());
    }
    for (const SectorRange& r : failing.ranges())
      EXPECT_TRUE(swept.unreadable.holding(r.first) && swept.unreadable.holding(r.end - 1));
    EXPECT_EQ(swept.rows, sweepZeroed(image, swept.unreadable));
    const Row run{kRunFirst, kRunFirst + kRunPages - 1, kRunAt, kRunAt + 15};
    EXPECT_EQ(std::count(swept.rows.begin(), swept.rows.end(), run), 1);
  }
}

// Reading around bad sectors costs nothing where none fail.
TEST(DamagedDiskSweepTest, ASweepWithoutFailuresReadsEachChunkOnce) {
  const Swept swept = sweepFailing(pagesImage(), {});
  EXPECT_EQ(swept.deviceReads, swept.chunkReads);
  EXPECT_TRUE(swept.unreadable.empty());
  EXPECT_EQ(swept.rows, sweepZeroed(pagesImage(), {}));
}

// The last chunk reads a page's worth past the end sector; a sector that
// fails there is none the sweep looks at.
TEST(DamagedDiskSweepTest, ASectorLostPastTheEndSectorIsNoFault) {
  const Swept swept = sweepFailing(pagesImage(), {{60'005, 60'006}}, 60'000);
  EXPECT_EQ(swept.faultyReads, 0);
  EXPECT_TRUE(swept.unreadable.empty());
}

// A skip stops where the source ends: no sector past it is named, and the
// source is still seen to end there.
TEST(DamagedDiskSweepTest, ASkipEndsWhereTheSourceEnds) {
  FailingImage image(2048, {{1024, 2048}});
  DiskChunkSource chunks(image.disk, 8192, image.path);
  std::vector<std::uint8_t> bytes(8192 * 512);
  chunks.seekToSector(0);
  EXPECT_EQ(chunks.read(bytes), 2048u * 512);
  EXPECT_EQ(chunks.unreadable().ranges(), (std::vector<SectorRange>{{1024, 2048}}));
  EXPECT_EQ(chunks.sourceEnd(), 2048);
}

// The window closing while a sweep waits for a read around a bad stretch:
// the read ends at its next step, not after the stretch.
TEST(DamagedDiskSweepTest, AReadAroundBadSectorsEndsOnceTheSweepIsAbandoned) {
  FailingImage image(kSectors, {{100, 30'000}});
  std::atomic<bool> closing{true};
  DiskChunkSource chunks(image.disk, kSectors, image.path, &closing);
  std::vector<std::uint8_t> bytes(16 << 20);
  chunks.seekToSector(0);
  EXPECT_LT(chunks.read(bytes), bytes.size());
  EXPECT_EQ(image.device.reads(), 0);  // asked before the first read too
}

// The status box names the first ten stretches and how many there are.
TEST(DamagedDiskSweepTest, TheNoteNamesTheFirstTenStretches) {
  UnreadableSectors sectors;
  sectors.add(7, 8);
  sectors.add(100, 108);
  EXPECT_EQ(unreadableSectorsText(sectors, QStringLiteral("x: Input/output error")),
            QStringLiteral("扫描已结束，但有 9 个扇区无法读取，这些扇区按 0 扫描：扇区 7、扇区 100–107。"
                           "第一个错误：x: Input/output error"));
  for (std::int64_t k = 1; k <= 10; ++k) sectors.add(1000 * k, 1000 * k + 2);
  const QString text = unreadableSectorsText(sectors, QStringLiteral("x"));
  EXPECT_TRUE(text.contains(QStringLiteral("扇区 8000–8001等 12 处。"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("扇区 9000")));
  // Sectors between the probes of a bad area were never tried: a user may come back to them.
  UnreadableSectors skipped;
  skipped.add(104, 108);
  EXPECT_TRUE(unreadableSectorsText(sectors, QStringLiteral("x"), skipped)
                  .contains(QStringLiteral("等 12 处。其中 4 个扇区位于坏区中，没有尝试读取：扇区 104–107。第一个错误：x")));
}

}  // namespace
}  // namespace fendral
