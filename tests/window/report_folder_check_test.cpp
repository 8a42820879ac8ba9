// The report folder is tried before either scan road sweeps: one that cannot
// take the road's report files refuses the scan at once, naming the folder and
// the reason, so that no finished scan is lost to it; the window stays usable.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "report/report_batch.h"
#include "report/report_names.h"
#include "support/failing_file_ops.h"
#include "window/cluster_road/cluster_road.h"
#include "window/road_texts.h"
#include "window/road_window.h"
#include "window/sector_road/sector_road.h"

namespace fendral {
namespace {

enum class Road { Sector, Cluster };

class ReportFolderCheckTest : public test::FragmentedImageRoad {
 protected:
  ~ReportFolderCheckTest() override { w.fileOps = &systemFileOps(); }

  void runRoad(Road road) {
    if (road == Road::Cluster) {
      w.Command8.click();
      w.tu.tick();
    } else {
      w.Command800.click();
      w.raw.tick();
    }
  }
  const ScanOutcome& outcome(Road road) const {
    return road == Road::Cluster ? w.clusterRoad->lastScanOutcome : w.sectorRoad->lastScanOutcome;
  }
  // Everything in the folder of drive C, hidden files too.
  QStringList folderEntries() const {
    return QDir(driveC.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  // Bytes of the longest hidden name a by-sector report puts beside its files
  // under that batch and tag.
  int hiddenNameBytes(const QString& batch, const QString& tag) const {
    const QString name = longestReportName(
        bySectorReportNames(w.variant(), batch, w.Text50.text(), MakeSourceName(w.Text3.text()), tag));
    return static_cast<int>(QFile::encodeName(name.sliced(3)).size()) + kBesideNameExtraBytes;
  }
  // The scan was refused for the folder: said in the status box, nothing
  // swept, no report, no message, the folder as it was, the window idle.
  void expectRefused(Road road, const QString& folder, int error, const QStringList& entriesBefore) {
    const QString said = reportFolderRefusedText(folder, QString::fromLocal8Bit(std::strerror(error)));
    EXPECT_EQ(w.Text7.text(), said);
    EXPECT_EQ(outcome(road).kind, ScanOutcome::Kind::Refused);
    EXPECT_EQ(messages, 0);
    EXPECT_TRUE(reportFiles().isEmpty());
    EXPECT_EQ(folderEntries(), entriesBefore);
    test::expectRunState(w, test::kIdle);
  }

  int messages = 0;
};

TEST_F(ReportFolderCheckTest, AFolderThatCannotTakeTheReportRefusesTheScanOnEitherRoad) {
  const QString root = driveC.path();
  const QString plainFile = QDir(root).filePath(QStringLiteral("plain file"));
  {
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QStringList before = folderEntries();
  const struct {
    const char* name;
    QString folder;  // what drive C stands for
    int createError;
    long room;  // bytes the disk takes; -1: no limit
    int said;   // the reason given, as errno
  } cases[] = {
      {"missing", QDir(root).filePath(QStringLiteral("gone")), 0, -1, ENOENT},
      {"not a folder", plainFile, 0, -1, ENOTDIR},
      {"read-only", root, EROFS, -1, EROFS},
      {"no room for a file", root, ENOSPC, -1, ENOSPC},
      {"room for a file but not for its bytes", root, 0, 0, ENOSPC},
      {"a name the file system refuses", root, EINVAL, -1, EINVAL},
  };
  w.showMessage = [this](const QString&, const QString&) { ++messages; };
  for (Road road : {Road::Sector, Road::Cluster}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(road == Road::Sector ? "by sector, " : "by cluster, ") + c.name);
      chooseImage(image->path());
      // What an earlier sweep left stays: nothing is touched.
      w.frags->FragFirstPage[0] = 4242;
      test::FailingFileOps ops;
      ops.createError = c.createError;
      ops.roomBytes = c.room;
      w.fileOps = &ops;
      driveC.pointAt(c.folder);
      runRoad(road);
      driveC.pointAt(root);
      w.fileOps = &systemFileOps();
      expectRefused(road, c.folder, c.said, before);
      if (road == Road::Sector) {
        EXPECT_EQ(w.frags->FragFirstPage[0], 4242);
      }
    }
  }
  // Once the folder takes the files, the same window scans and reports.
  for (Road road : {Road::Sector, Road::Cluster}) {
    chooseImage(image->path());
    runRoad(road);
    EXPECT_TRUE(outcome(road).swept());
    EXPECT_FALSE(reportFiles().isEmpty());
  }
}

// The names a by-sector sweep's reports will take are longer than the one of
// its last report when batches are handed over ("0" becomes " 1", " 2" ...),
// and carry the drive's tag once a physical drive was swept: a folder that
// takes fewer bytes than those names need refuses the scan before it sweeps,
// not after its first batch or at its end.
TEST_F(ReportFolderCheckTest, TheCheckTriesTheLongestNameTheSweepWillWrite) {
  const QStringList before = folderEntries();
  w.showMessage = [this](const QString&, const QString&) { ++messages; };
  chooseImage(image->path());
  w.sectorRoad->fragBatchLimit = 1;
  test::FailingFileOps ops;
  ops.takenNameBytes = hiddenNameBytes(QStringLiteral("0"), w.Text33.text());
  w.fileOps = &ops;
  runRoad(Road::Sector);
  w.fileOps = &systemFileOps();
  w.sectorRoad->fragBatchLimit = FRAG_BATCH_LIMIT;
  expectRefused(Road::Sector, driveC.path(), ENAMETOOLONG, before);

  // The tag a physical drive gives the road's last report, taken after the sweep.
  w.Text27.setText(QStringLiteral("\\\\.\\PhysicalDrive2"));
  ops.takenNameBytes = hiddenNameBytes(QStringLiteral("0"), w.Text33.text());
  ASSERT_GT(hiddenNameBytes(QStringLiteral("0"), QStringLiteral("PhysicalDrive2")), ops.takenNameBytes);
  w.fileOps = &ops;
  runRoad(Road::Sector);
  w.fileOps = &systemFileOps();
  expectRefused(Road::Sector, driveC.path(), ENAMETOOLONG, before);
}

}  // namespace
}  // namespace fendral
