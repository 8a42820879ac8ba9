// The by-sector road on a real block device whose chosen sectors fail: a
// read-only loop device over a FUSE file that fails every read touching them,
// as a disk fails a request. The road must find what it finds in a copy of the
// image with only those sectors zeroed, name exactly those sectors (whole
// logical blocks of the device), and cost the device few failed reads.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "scan/frag_table.h"
#include "scan/scan_status_texts.h"
#include "support/disk_image.h"
#include "support/failing_mount.h"
#include "support/loop_device.h"
#include "support/temp_drive_c.h"
#include "window/dfgh.h"
#include "window/sector_road/sector_road.h"

#ifndef FENDRAL_FAILING_FUSE
#define FENDRAL_FAILING_FUSE ""
#endif

namespace fendral {
namespace {

using test::FailingMount;
using test::LoopDevice;

constexpr std::int64_t kImageBytes = 64 << 20;
constexpr std::int64_t kSectors = kImageBytes / 512;
// Runs of 100 pages (1,600 sectors) each.
constexpr std::uint64_t kRunsAt[] = {2'048, 8'192, 40'960};

struct Damage {
  const char* name;
  std::vector<SectorRange> failing;
};

const Damage kDamages[] = {
    {"Sound", {}},
    {"OneSectorInARun", {{41'000, 41'001}}},
    {"SixteenKiBAtTheStartOfARun", {{8'192, 8'224}}},
    {"FourMiBFromInsideARun", {{41'600, 41'600 + 8'192}}},
    {"SixteenMiBBetweenRuns", {{60'000, 60'000 + 32'768}}},
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// Why this machine cannot run the test; empty when it can.
QString whyNoLoopDevice() {
  if (const QString why = test::whyNoLoopDevices(); !why.isEmpty()) return why;
  if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) return QStringLiteral("no /dev/fuse");
  if (QString::fromUtf8(FENDRAL_FAILING_FUSE).isEmpty())
    return QStringLiteral("the FUSE server was not built: pkg-config found no fuse3");
  return {};
}

// The 512-byte sectors of every logical block of the device that holds a failing sector.
UnreadableSectors wholeBlocks(const std::vector<SectorRange>& failing, int blockBytes) {
  const std::int64_t per = blockBytes / 512;
  UnreadableSectors blocks;
  for (const SectorRange& r : failing) blocks.add(r.first / per * per, (r.end + per - 1) / per * per);
  return blocks;
}

// What reading around a bad area of L bytes may cost at most: the sectors
// read one by one before the reader skips, a probe and a step back for each
// doubling of the skip, and room for the splitting of a read on its way to
// the device.
std::int64_t failedReadsBound(const UnreadableSectors& bad) {
  std::int64_t bound = 0;
  for (const SectorRange& r : bad.ranges()) {
    const double doublings = std::max(0.0, std::ceil(std::log2((r.end - r.first) * 512.0 / (64 << 10))));
    bound += 32 + 2 * static_cast<std::int64_t>(doublings) + 25;
  }
  return bound;
}

using Row = std::tuple<double, double, double, double, double, double>;

struct Scanned {
  std::vector<Row> rows;  // first page, last page, start sector, end sector, object id, file id
  ScanOutcome outcome;
};

Scanned scanBySector(const QString& source) {
  test::TempDriveC driveC;
  dfgh w{Variant::Sector2026Wide};
  w.CaptionTag = QStringLiteral("55501000123");
  const QString sectors = QString::number(kSectors);
  w.Text3.setText(source);
  w.Text9.setText(sectors);
  w.Text10.setText(sectors);
  w.Text11.setText(QStringLiteral("0"));
  w.ScanSectorFragments(source);
  Scanned scanned{{}, w.sectorRoad->lastScanOutcome};
  const FragTable& t = *w.frags;
  for (std::size_t k = 0; static_cast<double>(k) <= t.FragCount; ++k)
    scanned.rows.emplace_back(t.FragFirstPage[k], t.FragLastPage[k], t.FragStartSector[k], t.FragEndSector[k],
                              t.FragObjectId[k], t.FragFileId[k]);
  return scanned;
}

class LoopDeviceTest : public ::testing::TestWithParam<std::tuple<Damage, int>> {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<QTemporaryDir>();
    test::DiskImage image(imagePath(), kImageBytes);
    std::uint32_t firstPage = 100;
    std::uint32_t objectId = 7;
    for (const std::uint64_t at : kRunsAt) {
      image.putFragment({.startSector = at, .firstPage = firstPage, .lastPage = firstPage + 99, .objectId = objectId++});
      firstPage += 1'000;
    }
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static QString imagePath() { return folder_->filePath(QStringLiteral("disk.img")); }

  // A copy of the image whose bad sectors hold zeros.
  QString zeroedCopy(const UnreadableSectors& bad) {
    const QString path = copies_.filePath(QStringLiteral("zeroed.img"));
    QFile copy(path);
    if (!QFile::copy(imagePath(), path) || !copy.open(QIODevice::ReadWrite)) {
      ADD_FAILURE() << "cannot copy the image to " << path.toStdString();
      return path;
    }
    for (const SectorRange& r : bad.ranges()) {
      copy.seek(r.first * 512);
      copy.write(QByteArray((r.end - r.first) * 512, '\0'));
    }
    return path;
  }

  static std::unique_ptr<QTemporaryDir> folder_;
  QTemporaryDir copies_;
};

std::unique_ptr<QTemporaryDir> LoopDeviceTest::folder_;

TEST_P(LoopDeviceTest, TheRoadFindsWhatTheZeroedImageHoldsAndNamesTheBadSectors) {
  if (const QString why = whyNoLoopDevice(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  const auto& [damage, blockBytes] = GetParam();
  const UnreadableSectors bad = wholeBlocks(damage.failing, blockBytes);

  // Declared in this order, the loop device is detached before the file goes.
  FailingMount mount(QString::fromUtf8(FENDRAL_FAILING_FUSE), imagePath(), damage.failing);
  if (!mount.error().isEmpty()) GTEST_SKIP() << "cannot mount FUSE here: " << mount.error().toStdString();
  LoopDevice loop(mount.file(), blockBytes);
  if (!loop.error().isEmpty()) GTEST_SKIP() << "cannot attach a loop device here: " << loop.error().toStdString();

  const auto before = mount.counts();
  ASSERT_TRUE(before);
  const Scanned onDevice = scanBySector(loop.path());
  const auto after = mount.counts();
  ASSERT_TRUE(after);
  const std::int64_t failedReads = after->failed - before->failed;
  SCOPED_TRACE(testing::Message() << "reads at the device: " << after->reads - before->reads
                                  << ", of them failed: " << failedReads);
  std::printf("%s, %d-byte blocks: %lld reads at the device, %lld failed (bound %lld)\n", damage.name, blockBytes,
              static_cast<long long>(after->reads - before->reads), static_cast<long long>(failedReads),
              static_cast<long long>(failedReadsBound(bad)));

  const Scanned zeroed = scanBySector(zeroedCopy(bad));
  EXPECT_EQ(onDevice.rows, zeroed.rows);
  if (bad.empty()) {
    EXPECT_EQ(onDevice.rows.size(), std::size(kRunsAt));
    EXPECT_EQ(onDevice.outcome.kind, ScanOutcome::Kind::Complete) << onDevice.outcome.text.toStdString();
    EXPECT_EQ(failedReads, 0);
    return;
  }
  // The note names the bad sectors, then those of them never tried (between
  // the probes of a bad area), then the first error, which names the device.
  const QString tail = QStringLiteral("第一个错误：");
  QString named = unreadableSectorsText(bad, QString());
  named.chop(tail.size());
  EXPECT_TRUE(onDevice.outcome.text.startsWith(named))
      << "said:     " << onDevice.outcome.text.toStdString() << "\nexpected: " << named.toStdString() << "…";
  EXPECT_LE(failedReads, failedReadsBound(bad));
}

INSTANTIATE_TEST_SUITE_P(Damages, LoopDeviceTest, ::testing::Combine(::testing::ValuesIn(kDamages), ::testing::Values(512, 4096)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "ByteBlocks";
                         });

}  // namespace
}  // namespace fendral
