#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "report/report_batch.h"
#include "support/failing_file_ops.h"
#include "support/small_file_system.h"
#include "support/temp_drive_c.h"

namespace fendral {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class ReportBatchTest : public ::testing::Test {
 protected:
  // Three files of a batch over an earlier complete report of the same names.
  void SetUp() override {
    for (int k = 0; k < 3; ++k) {
      const QString name = QStringLiteral("C:\\Morvath%1.txt").arg(k);
      writeFile(reportFilePath(name), "earlier " + QByteArray::number(k));
      files.push_back({name, reportFilePath(name), {newBytes[k]}});
    }
  }
  std::vector<QByteArray> contents() const {
    std::vector<QByteArray> out;
    for (const ReportFile& f : files) out.push_back(test::fileBytes(f.path));
    return out;
  }
  QStringList folder() const { return QDir(driveC.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

  test::TempDriveC driveC;
  const QByteArray newBytes[3] = {"new list cu8\r\n", "new list\r\n", "new salt\r\n"};
  std::vector<ReportFile> files;
};

TEST_F(ReportBatchTest, AllFilesReplaceTheEarlierOnes) {
  EXPECT_EQ(writeReportFiles(files), std::nullopt);
  EXPECT_EQ(contents(), std::vector<QByteArray>(std::begin(newBytes), std::end(newBytes)));
  EXPECT_EQ(folder(), QStringList({"Morvath0.txt", "Morvath1.txt", "Morvath2.txt"}));  // no temporary file left
}

// Whichever step of whichever file fails, no file of the batch replaces an
// earlier one and no temporary file is left; the fault names the file.
TEST_F(ReportBatchTest, AFailureAnywhereReplacesNothing) {
  const struct {
    const char* name;
    int failWrite, failFlush, failClose, failRename;
    long room;
    int file;  // the file the fault names
  } cases[] = {
      {"third file's write", 3, 0, 0, 0, -1, 2},
      {"first file's write", 1, 0, 0, 0, -1, 0},
      {"third file's flush", 0, 3, 0, 0, -1, 2},
      {"second file's close", 0, 0, 2, 0, -1, 1},
      {"disk full within the second file", 0, 0, 0, 0, 18, 1},
      {"disk full before anything", 0, 0, 0, 0, 0, 0},
      // Renames: each earlier file aside, then its new one in place.
      {"first file's earlier one aside", 0, 0, 0, 1, -1, 0},
      {"second file's earlier one aside", 0, 0, 0, 3, -1, 1},
      {"third file into place", 0, 0, 0, 6, -1, 2},
  };
  const std::vector<QByteArray> earlier = contents();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FailingFileOps ops;
    ops.failWrite = c.failWrite;
    ops.failFlush = c.failFlush;
    ops.failClose = c.failClose;
    ops.failRename = c.failRename;
    ops.roomBytes = c.room;
    const auto fault = writeReportFiles(files, ops);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->path, files[c.file].path);
    EXPECT_FALSE(fault->reason.isEmpty());
    EXPECT_EQ(contents(), earlier);
    EXPECT_EQ(folder(), QStringList({"Morvath0.txt", "Morvath1.txt", "Morvath2.txt"}));
  }
}

// Where there was no earlier file, a batch that fails leaves no new one either.
TEST_F(ReportBatchTest, AFailedRenameLeavesNoNewFileWhereNoneWas) {
  for (const ReportFile& f : files) QFile::remove(f.path);
  test::FailingFileOps ops;
  ops.failRename = 2;  // the second file into place, after the first one went in
  ASSERT_TRUE(writeReportFiles(files, ops).has_value());
  EXPECT_EQ(folder(), QStringList());
}

// A report name that is a symbolic link is replaced itself: its target, which
// may lie anywhere, is never written.
TEST_F(ReportBatchTest, ASymbolicLinkIsReplacedAndItsTargetLeftAlone) {
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath("victim");
  writeFile(target, "not yours");
  for (const ReportFile& f : files) {
    QFile::remove(f.path);
    ASSERT_TRUE(QFile::link(target, f.path));
  }
  EXPECT_EQ(writeReportFiles(files), std::nullopt);
  EXPECT_EQ(test::fileBytes(target), "not yours");
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(QFileInfo(files[k].path).isSymLink());
    EXPECT_EQ(test::fileBytes(files[k].path), newBytes[k]);
  }
}

TEST_F(ReportBatchTest, FolderThatDoesNotExistIsSaidSo) {
  driveC.pointAt(QDir(driveC.path()).filePath("gone"));
  std::vector<ReportFile> batch{{"C:\\Morvath0.txt", reportFilePath("C:\\Morvath0.txt"), {newBytes[0]}}};
  const auto fault = writeReportFiles(batch);
  ASSERT_TRUE(fault.has_value());
  EXPECT_TRUE(fault->reason.contains("does not exist")) << fault->reason.toStdString();
}

// Before a long sweep: the folder is tried with the longest hidden name that a
// batch puts beside the report's longest name, and left as it was. When it
// cannot take it, the fault names the folder and the system's reason.
TEST_F(ReportBatchTest, TheFolderCheckTriesTheLongestHiddenNameAndLeavesNothing) {
  const QString name = QStringLiteral("C:\\Morvath_S0(0)disk_list.txt");
  const int hiddenBytes = static_cast<int>(QFile::encodeName(name.sliced(3)).size()) + kBesideNameExtraBytes;
  const QString root = QDir(driveC.path()).absolutePath();
  const QString plainFile = QDir(root).filePath("plain file");
  writeFile(plainFile, "x");
  const QStringList before = folder();
  const auto reason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
  const struct {
    const char* name;
    QString folder;  // what drive C stands for
    int createError, takenNameBytes;
    long room;  // bytes the disk takes; -1: no limit
    int failFlush, failClose;
    QString reason;  // empty: the folder takes the report
  } cases[] = {
      {"a folder that takes it", root, 0, 0, -1, 0, 0, {}},
      {"room for a block", root, 0, 0, kFolderCheckBytes, 0, 0, {}},
      {"names as long as the longest hidden one", root, 0, hiddenBytes, -1, 0, 0, {}},
      {"names one byte shorter", root, 0, hiddenBytes - 1, -1, 0, 0, reason(ENAMETOOLONG)},
      {"missing", root + "/gone", 0, 0, -1, 0, 0, reason(ENOENT)},
      {"not a folder", plainFile, 0, 0, -1, 0, 0, reason(ENOTDIR)},
      {"read-only", root, EROFS, 0, -1, 0, 0, reason(EROFS)},
      {"no room for a file", root, ENOSPC, 0, -1, 0, 0, reason(ENOSPC)},
      // A full disk still creates the empty file.
      {"no room for a byte", root, 0, 0, 0, 0, 0, reason(ENOSPC)},
      {"room for less than a block", root, 0, 0, kFolderCheckBytes - 1, 0, 0, reason(ENOSPC)},
      {"a flush that fails", root, 0, 0, -1, 1, 0, reason(EIO)},
      {"a close that fails", root, 0, 0, -1, 0, 1, reason(EIO)},
      {"a name the file system refuses", root, EINVAL, 0, -1, 0, 0, reason(EINVAL)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    driveC.pointAt(c.folder);
    test::FailingFileOps ops;
    ops.createError = c.createError;
    ops.takenNameBytes = c.takenNameBytes;
    ops.roomBytes = c.room;
    ops.failFlush = c.failFlush;
    ops.failClose = c.failClose;
    const auto fault = checkReportFolder(name, ops);
    driveC.pointAt(root);
    if (c.reason.isEmpty()) {
      EXPECT_EQ(fault, std::nullopt);
    } else {
      ASSERT_TRUE(fault.has_value());
      EXPECT_EQ(fault->path, c.folder);
      EXPECT_EQ(fault->reason, c.reason);
    }
    EXPECT_EQ(folder(), before);
  }
}

// A full file system still creates an empty file: the check finds it full
// all the same, and leaves only what was there.
TEST_F(ReportBatchTest, TheFolderCheckFindsAFullFileSystemFull) {
  const test::SmallFileSystem small;
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  driveC.pointAt(small.path());
  const QString name = QStringLiteral("C:\\Morvath_S0(0)disk_list.txt");
  EXPECT_EQ(checkReportFolder(name), std::nullopt);
  small.fill();
  const auto fault = checkReportFolder(name);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
  EXPECT_EQ(QDir(small.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"filler"}));
}

TEST_F(ReportBatchTest, AFolderOfTheNameStopsTheBatchBeforeAnyRename) {
  QFile::remove(files[2].path);
  ASSERT_TRUE(QDir(driveC.path()).mkdir("Morvath2.txt"));
  const auto fault = writeReportFiles(files);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->path, files[2].path);
  EXPECT_EQ(test::fileBytes(files[0].path), "earlier 0");
  EXPECT_EQ(test::fileBytes(files[1].path), "earlier 1");
}

// A batch goes to the folder of the drive its names name, and only there: a
// file whose path lies elsewhere, or whose drive stands for another folder,
// stops the batch before anything is written.
TEST_F(ReportBatchTest, ABatchIsWrittenInTheFolderOfItsDriveOnly) {
  test::TempDriveD driveD;
  const QByteArray bytes = "list\r\n";
  const QString d1 = "d:\\1.txt", d11 = "d:\\11.txt";
  EXPECT_EQ(writeReportFiles({{d1, reportFilePath(d1), {bytes}}, {d11, reportFilePath(d11), {bytes}}}), std::nullopt);
  EXPECT_EQ(QDir(driveD.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"1.txt", "11.txt"}));

  const QByteArray other = "other\r\n";
  const struct {
    const char* name;
    std::vector<ReportFile> batch;
  } refused[] = {
      {"drives C and D in one batch", {{d1, reportFilePath(d1), {other}}, files[0]}},
      {"a name on drive D, a path in drive C's folder", {{d1, QDir(driveC.path()).filePath("1.txt"), {other}}}},
      {"a name without a drive", {{"1.txt", QDir(driveD.path()).filePath("1.txt"), {other}}}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(writeReportFiles(c.batch).has_value());
    EXPECT_EQ(contents(), std::vector<QByteArray>({"earlier 0", "earlier 1", "earlier 2"}));
    EXPECT_EQ(test::fileBytes(reportFilePath(d1)), bytes);
  }
}

}  // namespace
}  // namespace fendral
