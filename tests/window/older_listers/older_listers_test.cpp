// The older page listers and range scanners as methods of the window: image
// files read through the device layer, sized from the volume or the image
// dialog's file, their rows on top of aserty and their faults in Text7.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scan/scan_inputs.h"
#include "scan/scan_status_texts.h"
#include "sources/number_texts.h"
#include "support/disk_image.h"
#include "support/fixture_tree.h"
#include "support/test_data.h"
#include "window/dfgh.h"
#include "window/older_listers/older_listers.h"

namespace fendral {
namespace {

using test::DiskImage;
using test::PageHeader;

using Lister = QString (dfgh::*)(const QString&);
// Each lister is held as a pointer to a member of dfgh, so that a test can run every variant
// through one loop and one call path, list(). The unqualified names used here say nothing of a
// variant's behaviour.
constexpr Lister kDisk4K = &dfgh::ScanDiskPages4K;
constexpr Lister kDisk8K = &dfgh::ScanDiskPages8K;
constexpr Lister kDiskBySector = &dfgh::ScanDiskPagesBySector;
constexpr Lister kRange4K = &dfgh::ScanRangePages4K;
constexpr Lister kRangeBySector = &dfgh::ScanRangePagesBySector;

// Only the page number is set. Every other header field keeps PageHeader's defaults, so a test's
// rows depend on the number and the sector it is placed at.
PageHeader page(std::uint32_t number) {
  PageHeader header;
  header.pageNumber = number;
  return header;
}

// Each test gets a fresh window w, built on the fixture tree, and a temporary directory for its
// image files.
class OlderListersTest : public ::testing::Test {
 protected:
  // An image of `sectors` sectors, chosen in the image dialog and as the
  // range of the sector boxes.
  DiskImage& makeImage(std::uint64_t sectors, const QString& name = QStringLiteral("disk.img")) {
    // The images are kept behind unique_ptr, so the reference returned stays valid when a later
    // call grows the vector. The size is in bytes: 64 sectors make 32768.
    images.push_back(std::make_unique<DiskImage>(dir.filePath(name), sectors * 512));
    // The dialog's file, Text9 and Text10 always follow the newest image. A second makeImage call
    // therefore resizes what the listers read while an earlier image stays the source, as the
    // volume and short-source tests use.
    w.CommonDialog1.fileName = images.back()->path();
    w.Text9.setText(decimalText(static_cast<double>(sectors)));
    w.Text10.setText(w.Text9.text());
    w.Text11.setText(QStringLiteral("0"));
    return *images.back();
  }
  // The member pointer is applied to w. Every listing shown here expects an empty string back,
  // also when it fails and writes the failure to Text7.
  QString list(Lister lister, const QString& source) { return (w.*lister)(source); }
  // aserty's rows as "id1 id2 start end".
  QStringList rows() const {
    QStringList out;
    // The row's text comes first and then its sub-items. For example {"7", {"7", "640", "655"}}
    // becomes "7 7 640 655".
    for (const ListRow& r : w.aserty.rows()) out << (QStringList{r.text} + r.subItems).join(QLatin1Char(' '));
    return out;
  }

  test::FixtureTree fx;
  dfgh w{Variant::Sector2026Wide, fx.tree()};
  // dir is declared before images, so the images are destroyed before the directory holding their
  // files is removed.
  QTemporaryDir dir;
  std::vector<std::unique_ptr<DiskImage>> images;
};

TEST_F(OlderListersTest, RealDataFileAtSector0AndAt8) {
  const QString name = QStringLiteral("AngularJs_CRUD_Database1.mdf");
  FENDRAL_NEED_TEST_DATA(name);
  QFile file(test::testDataPath(name));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Its pages stand at their own page numbers: the last page with a header closes the one run.
  int last = 0;
  // The loop steps one 8192-byte page at a time and keeps the last page whose first byte is 1.
  for (int p = 0; p * 8192 < bytes.size(); ++p)
    if (bytes[p * 8192] == 1) last = p;

  const struct {
    Lister lister;
    bool findsAt8;
    int endOffset;
  } members[] = {{kDisk4K, true, 15}, {kDisk8K, false, 15}, {kDiskBySector, true, 15},
                 {kRange4K, true, 16}, {kRangeBySector, true, 15}};
  const QString status = w.Text7.text();
  for (int at : {0, 8}) {
    // The image holds the file's sectors plus 64 more. The two offsets get their own file names,
    // so both images exist at once.
    DiskImage& image = makeImage(static_cast<std::uint64_t>(bytes.size() / 512 + 64),
                                 QStringLiteral("real%1.img").arg(at));
    image.putFile(static_cast<std::uint64_t>(at), test::testDataPath(name));
    for (const auto& m : members) {
      SCOPED_TRACE(testing::Message() << "at " << at << ", member " << (&m - members));
      w.aserty.clearRows();
      // The held row is added first. Finding it last afterwards shows that a listed row goes above
      // what is already there.
      w.aserty.addRow({QStringLiteral("held before"), {}});
      EXPECT_EQ(list(m.lister, image.path()), QString());
      QStringList expected;
      if (at == 0 || m.findsAt8)
        expected << QStringLiteral("0 %1 %2 %3").arg(last).arg(at).arg(at + 16 * last + m.endOffset);
      expected << QStringLiteral("held before");
      EXPECT_EQ(rows(), expected);
      // Text7 keeps its earlier text, so a successful listing writes no status.
      EXPECT_EQ(w.Text7.text(), status);
    }
  }
}

TEST_F(OlderListersTest, EveryRowGoesOnTopSoTheLastPageFoundIsFirst) {
  DiskImage& image = makeImage(700);
  image.putPage(400, page(100));
  image.putPage(640, page(7));
  list(kDisk4K, image.path());
  list(kDisk8K, image.path());
  // The 8K lister ran second, so its two rows lead. Within each pair the page at 640 comes first,
  // being found later than the page at 400.
  EXPECT_EQ(rows(), (QStringList{"7 7 640 655", "100 100 400 415", "7 7 640 655", "100 100 400 415"}));
  // The bar's maximum is 1, so progress is kept as a fraction of the source.
  EXPECT_EQ(w.ProgressBar1.maximum(), 1);
}

// tu22_Click, the range scanner's one caller: the source box's range listed
// into aserty under the run list's headers, as tu1_Click sweeps with the
// cluster sweep; nothing while a road runs.
TEST_F(OlderListersTest, Tu22ListsTheSourceBoxsRangeBySector) {
  DiskImage& image = makeImage(700);
  // Sector 401 is not a multiple of 8. The by-sector range scan still finds the page there, and
  // its row ends at 401 + 15 = 416.
  image.putPage(401, page(100));
  w.Text3.setText(image.path());
  w.tu22_Click();
  EXPECT_EQ(rows(), QStringList{"100 100 401 416"});
  EXPECT_EQ(w.aserty.columns().size(), 4);
  EXPECT_FALSE(w.roadRunning);

  w.aserty.clearRows();
  // With roadRunning set, tu22_Click adds no row.
  w.roadRunning = true;
  w.tu22_Click();
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(OlderListersTest, OnlyUpperCaseLettersCToIAreSizedAsVolumes) {
  fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"), 200 * 512);
  fx.setVolumeBytes(QStringLiteral("/"), 200 * 512);
  {
    DiskImage volume(fx.path(QStringLiteral("/dev/sda1")), 200 * 512);
    volume.putPage(16, page(1));
    volume.putPage(160, page(9));
  }
  makeImage(64, QStringLiteral("dialog.img"));
  // "C:" is sized from the volume's 200 sectors, so both pages, at sectors 16 and 160, are found.
  list(kDisk4K, QStringLiteral("C:"));
  EXPECT_EQ(rows(), (QStringList{"9 9 160 175", "1 1 16 31"}));
  w.aserty.clearRows();
  // The same volume in lower case: as long as the dialog's file, 64 sectors.
  list(kDisk4K, QStringLiteral("c:"));
  EXPECT_EQ(rows(), (QStringList{"1 1 16 31"}));
  // The bar holds a float, so the expected 56 of 64 sectors (0.875) is cast to float before
  // comparing.
  EXPECT_EQ(w.ProgressBar1.value(), static_cast<float>(56.0 / 64.0));
  EXPECT_EQ(w.Label3.text(), QStringLiteral("0.875"));
}

TEST_F(OlderListersTest, AHandlerReadingASectorDuringAYieldDisturbsNothing) {
  // There are two fragments, far apart, so each lister must produce two rows whether or not the
  // hook reads a sector between its steps.
  DiskImage& image = makeImage(2000);
  image.putFragment({.startSector = 96, .firstPage = 6, .lastPage = 40});
  image.putFragment({.startSector = 1200, .firstPage = 500, .lastPage = 520});
  for (Lister lister : {kDisk4K, kDiskBySector, kRange4K, kRangeBySector}) {
    w.aserty.clearRows();
    list(lister, image.path());
    const QStringList undisturbed = rows();
    ASSERT_EQ(undisturbed.size(), 2);
    w.aserty.clearRows();
    int reads = 0;
    // On every seventh yield the hook reads sector 0 of the same image through the window. The
    // rows must still match the undisturbed run.
    w.Yield.setTestHook([&](std::uint64_t n) {
      if (n % 7 != 0) return;
      w.ReadSectorHex(image.path(), 0);
      ++reads;
    });
    list(lister, image.path());
    w.Yield.setTestHook(nullptr);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(rows(), undisturbed);
  }
  // After all four listers ran, with and without the reads, listerDisk holds no open descriptor.
  EXPECT_TRUE(w.olderListers->listerDisk.openDescriptors().empty());
}

TEST_F(OlderListersTest, ClosingTheWindowOrAListerFromInsideEndsCleanly) {
  DiskImage& image = makeImage(2000);
  image.putFragment({.startSector = 96, .firstPage = 6, .lastPage = 40});
  w.Yield.setTestHook([&](std::uint64_t n) {
    if (n == 5) {
      // At the fifth yield a second listing starts while the by-sector one runs. It returns empty,
      // and since no rows appear at all, it added none.
      EXPECT_EQ(list(kDisk4K, image.path()), QString());  // refused: one runs already
    }
    // Setting closing at the 50th yield ends the outer listing before any row is added.
    if (n == 50) w.closing = true;
  });
  list(kDiskBySector, image.path());
  w.Yield.setTestHook(nullptr);
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_TRUE(w.olderListers->listerDisk.openDescriptors().empty());
}

TEST_F(OlderListersTest, WhatCannotBeListedIsSaidInTheStatusBox) {
  DiskImage& image = makeImage(64);
  image.putPage(16, page(1));

  list(kDisk4K, dir.filePath(QStringLiteral("missing.img")));
  EXPECT_TRUE(w.Text7.text().startsWith(QStringLiteral("无法打开扫描源："))) << w.Text7.text().toStdString();

  // With the dialog's file cleared, the source has no known size, and the lister says so in Text7.
  w.CommonDialog1.fileName.clear();
  list(kDisk4K, image.path());
  EXPECT_EQ(w.Text7.text(), sourceSizeUnknownText());

  const struct {
    const char* start;
    const char* refusal;
  } starts[] = {{"-8", kNegativeStart}, {"100.5", kFractionalStart}, {"1e400", kSectorsOutOfRange}};
  for (const auto& c : starts) {
    w.Text11.setText(QString::fromLatin1(c.start));
    for (Lister lister : {kRange4K, kRangeBySector}) {
      // Text7 is cleared before each call, so text left by an earlier refusal cannot make the
      // check pass.
      w.Text7.setText({});
      list(lister, image.path());
      EXPECT_EQ(w.Text7.text(), QString::fromUtf8(c.refusal)) << c.start;
    }
  }
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(OlderListersTest, ASourceShorterThanTheDialogsFileListsItsLastPageOnce) {
  DiskImage& source = makeImage(24, QStringLiteral("short.img"));
  source.putPage(8, page(1));
  makeImage(64, QStringLiteral("dialog.img"));
  list(kDiskBySector, source.path());
  // The page at sector 8 ends at 23, the last sector of the 24-sector source, although the
  // dialog's file is 64 sectors long.
  EXPECT_EQ(rows(), (QStringList{"1 1 8 23"}));
  EXPECT_EQ(w.Text7.text(), sourceEndsText(source.path(), 24, 64));
}

TEST_F(OlderListersTest, PagesBeyondTheLastRunIndexAreSaidAndWhatFitsIsListed) {
  DiskImage& image = makeImage(200);
  // Ten pages, one every 16 sectors, carry numbers falling by 7: 1000, 993 and so on. No page
  // continues the page before it, so each opens a run of its own.
  for (std::uint32_t k = 0; k < 10; ++k) image.putPage(16 * k, page(1000 - 7 * k));
  w.olderListers->maxRunIndex = 5;
  list(kDisk4K, image.path());
  EXPECT_EQ(rows().size(), 4);
  // With maxRunIndex at 5, four rows are listed. The status names 5 and sector 64, where the fifth
  // page (k = 4) lies.
  EXPECT_EQ(w.Text7.text(), runEntriesFullText(5, 64));
}

}  // namespace
}  // namespace fendral
