/*
 * Tests the by-sector report that ok102022_Click writes from the fragment table. Each test fills
 * w.frags through add(), clicks, and reads the three report files back through decode(). decode()
 * finds the files with the same name builder the window uses and decodes them with CaptionTag and
 * the by-sector key constants. The tests cover which rows are kept and numbered, the cu8 file
 * chosen by Text52, paths read from page 32 of the image, the summary lines, write failures that
 * must leave the earlier report intact, a close in mid-report and the progress texts. Most tests
 * never create the image file that Text3 names; they need only the table.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "report/report_key_constants.h"
#include "report/report_names.h"
#include "report/report_texts.h"
#include "sources/number_texts.h"
#include "sources/path_reader.h"
#include "support/disk_image.h"
#include "support/failing_file_ops.h"
#include "support/report_decoder.h"
#include "support/small_file_system.h"
#include "support/temp_drive_c.h"
#include "window/dfgh.h"

namespace fendral {
namespace {

using test::DecodedRow;

// One row as the scan stores it.
struct Row {
  // Page span and start sector of a fragment; the report derives the end sector from these.
  double first, last, start;
  // These defaults equal expectedRow's, so a Row given three values decodes as expectedRow(first,
  // last, start, end, serial).
  double maxPrev = 0, pageAtMaxNext = 0, fileId = 1, objectId = 77;
};

class BySectorReportTest : public ::testing::Test {
 protected:
  // Text9 is the scan's end sector; it and Text11 start disabled so the tests can see the report
  // turn them back on.
  void SetUp() override {
    w.CaptionTag = QStringLiteral("55501000123");
    // Message boxes are recorded as "title|text" instead of shown, so tests can count them and
    // read what they name.
    w.showMessage = [this](const QString& title, const QString& text) { messages << title + "|" + text; };
    // FragCount -1 is an empty table; add() pre-increments it, so the first row lands at index 0.
    w.frags->FragCount = -1;
    w.Text3.setText(image.filePath("disk.img"));
    w.Text9.setText(QStringLiteral("100000000"));
    w.Text9.setEnabled(false);
    w.Text11.setEnabled(false);
  }

  // Appends one row and marks the fields the report must overwrite: FragEndSector gets start + 15,
  // replaced for kept rows only, and FragMaxNextPage -50 reappears as column 8 of every decoded
  // row.
  void add(const Row& r) {
    FragTable& t = *w.frags;
    const auto i = static_cast<std::size_t>(++t.FragCount);
    t.FragFirstPage[i] = r.first;
    t.FragLastPage[i] = r.last;
    t.FragStartSector[i] = r.start;
    t.FragEndSector[i] = r.start + 15;
    t.FragMaxPrevPage[i] = r.maxPrev;
    t.FragPageAtMaxNext[i] = r.pageAtMaxNext;
    t.FragFileId[i] = r.fileId;
    t.FragMaxNextPage[i] = -50;
    t.FragObjectId[i] = r.objectId;
    t.FragSerial[i] = -7;  // the report's to set
  }

  // Builds the report names from the same boxes the window reads: batch Text57, Text50, the source
  // name of Text3 and Text33.
  ReportFileNames names() const {
    return bySectorReportNames(w.variant(), w.Text57.text(), w.Text50.text(), MakeSourceName(w.Text3.text()),
                               w.Text33.text());
  }
  ReportFileNames paths() const { return test::localPaths(names()); }
  // Throws std::runtime_error when CaptionTag does not match the one the files were written with,
  // as the last test checks.
  test::DecodedReport decode() const {
    return test::decodeReport(paths(), w.CaptionTag, defaultReportKeyConstants(ReportExporter::BySector));
  }

  test::TempDriveC driveC;
  QTemporaryDir image;
  dfgh w{Variant::Sector2026Wide};
  QStringList messages;
};

// Column order of a decoded row: index 2 is the start, 3 the end and 6 the serial, which later
// tests index directly. Column 9 is last - first; for example, pages 3 to 4 give 1.
DecodedRow expectedRow(double first, double last, double start, double end, double serial, double fileId = 1,
                       double objectId = 77, double maxPrev = 0, double pageAtMaxNext = 0) {
  return {first, last, start, end, maxPrev, pageAtMaxNext, serial, fileId, -50, last - first, objectId};
}

// Even an empty table writes all three files: the cu8 file is empty and the list holds one line
// break.
TEST_F(BySectorReportTest, NoRows) {
  w.ok102022_Click();
  const test::DecodedReport r = decode();
  EXPECT_TRUE(r.cu8Bytes.isEmpty());
  EXPECT_EQ(r.listBytes, QByteArray("\r\n"));  // the print of the empty PathList
  EXPECT_TRUE(r.rows.empty());
  const SummaryPieces p = reportSummaryPieces();
  ASSERT_EQ(r.saltLines.size(), 10);
  EXPECT_EQ(r.saltLines[0], p.L1 + p.L2 + p.L3);
  EXPECT_EQ(r.saltLines[1], names().FragListFile);
  EXPECT_EQ(r.saltLines[2], names().FragSaltFile);
  EXPECT_EQ(r.saltLines[3], p.L4 + p.L5 + "   0" + p.L6);
  EXPECT_EQ(r.saltLines[4], p.L4 + p.L8 + p.L9 + "   0" + p.L10);
  EXPECT_EQ(r.saltLines[5], p.L11 + p.L12 + " 0");
  // ScanStartSector, ScanEndSector, then Text62 and Text61 with their design texts.
  EXPECT_EQ(r.saltLines.mid(6), QStringList({"00", "100000000", "Text62", "Text61"}));
  // The status box shows the first six salt lines joined with CRLF; the four box values are
  // written only to the salt file.
  EXPECT_EQ(w.Text7.text(), r.saltLines.mid(0, 6).join("\r\n"));
  EXPECT_TRUE(messages.isEmpty());

  EXPECT_TRUE(w.Text9.enabled());
  EXPECT_TRUE(w.Text11.enabled());
  // Both bars end at 1, and the labels say 100%, once the report is through.
  EXPECT_EQ(w.ProgressBar1.value(), 1);
  EXPECT_EQ(w.ProgressBar2.value(), 1);
  EXPECT_TRUE(w.ProgressBar2.visible());
  EXPECT_EQ(w.Label3.text(), "扫描完成 100%");
  EXPECT_EQ(w.Label4.text(), "碎片分析 100%");
}

TEST_F(BySectorReportTest, RowsKeptNumberedAndDecodedAsNumbers) {
  // The end sector is lowered to 200,000 so the row at 200,008 falls beyond it.
  w.Text9.setText(QStringLiteral("200000"));
  const struct {
    Row row;
    bool kept;
  } table[] = {
      {{5, 7, 1000, 6, 7, 3, 117575457}, true},  // End 1048
      {{-10, -10, -10}, false},                  // a reset row takes no serial
      {{10, 31, 16}, true},                      // no page 32 to read
      {{33, 40, 20}, true},
      {{50, 60, 200008}, false},                 // beyond ScanEndSector
      {{100, 100 + 1'500'000'000.0, 2048}, true},
      {{100, 100 + 1'500'000'000.0, 4096}, true},  // page counts beyond 32 bits
  };
  // Row fields, in order: first, last, start, maxPrev, pageAtMaxNext, fileId, objectId. The first
  // row carries non-default values for each of them.
  for (const auto& c : table) add(c.row);
  w.ok102022_Click();

  std::vector<DecodedRow> expected;
  double serial = 0;
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const Row& r = table[i].row;
    // Dropped rows keep the sentinel serial -7 and the placeholder end, so the report leaves them
    // untouched.
    if (!table[i].kept) {
      EXPECT_EQ(w.frags->FragSerial[i], -7) << i;
      EXPECT_EQ(w.frags->FragEndSector[i], r.start + 15) << i;
      continue;
    }
    // For a kept row, end = page count x 16 + start; for example, pages 10 to 31 at 16 give 22 x
    // 16 + 16 = 368. Serials count the kept rows only, from 0.
    const double end = (r.last - r.first + 1) * 16 + r.start;
    EXPECT_EQ(w.frags->FragEndSector[i], end) << i;
    EXPECT_EQ(w.frags->FragSerial[i], serial) << i;
    expected.push_back(expectedRow(r.first, r.last, r.start, end, serial++, r.fileId, r.objectId, r.maxPrev,
                                   r.pageAtMaxNext));
  }
  EXPECT_EQ(w.frags->FragEndSector[0], 1048);

  const test::DecodedReport r = decode();
  EXPECT_EQ(r.rows, expected);
  // Starts 1000, 16, 2048 and 4096 are multiples of 8; 20 is not.
  EXPECT_EQ(r.cu8Rows, (std::vector<DecodedRow>{expected[0], expected[1], expected[3], expected[4]}));
  EXPECT_TRUE(r.pathList.isEmpty());
  const SummaryPieces p = reportSummaryPieces();
  // No kept row begins at page 0, so the database-file count is 0.
  EXPECT_EQ(r.saltLines[3], p.L4 + p.L5 + "   0" + p.L6);
  // 3 + 22 + 8 + 2 x 1,500,000,001 pages = 3,000,000,035 pages: 23,437,500 MiB.
  EXPECT_EQ(r.saltLines[4], p.L4 + p.L8 + p.L9 + "   23437500" + p.L10);
  // The count of kept rows, five here.
  EXPECT_EQ(r.saltLines[5], p.L11 + p.L12 + " 5");
  EXPECT_EQ(r.saltLines[7], "200000");
  for (const QByteArray* bytes : {&r.listBytes, &r.cu8Bytes, &r.saltBytes}) EXPECT_TRUE(test::isValidCp936(*bytes));
}

TEST_F(BySectorReportTest, MebibytesOfPages) {
  // 128 pages make one MiB, so 127 pages truncate to 0. The table is emptied before each pass so
  // the passes do not add up.
  for (const auto& [pages, mib] : {std::pair{127, " 0"}, std::pair{128, " 1"}}) {
    w.frags->FragCount = -1;
    add({1, static_cast<double>(pages), 64});
    w.ok102022_Click();
    const SummaryPieces p = reportSummaryPieces();
    EXPECT_EQ(decode().saltLines[4], p.L4 + p.L8 + p.L9 + "  " + mib + p.L10) << pages;
  }
}

// With the end box empty, only the rows starting at sector 0 survive, each ending at 2 x 16 = 32,
// and the salt file's end line is blank.
TEST_F(BySectorReportTest, EmptyScanEndSectorKeepsOnlyRowsAtSectorZero) {
  w.Text9.setText(QString());
  add({3, 4, 0});
  add({3, 4, 16});
  add({5, 6, 0});
  w.ok102022_Click();
  EXPECT_EQ(decode().rows, (std::vector<DecodedRow>{expectedRow(3, 4, 0, 32, 0), expectedRow(5, 6, 0, 32, 1)}));
  EXPECT_EQ(decode().saltLines[7], "");
}

TEST_F(BySectorReportTest, SectorAlignDecidesTheCu8File) {
  add({3, 4, 16});
  add({3, 4, 20});
  // Each alignment text is tried against the same two rows, starting at sectors 16 and 20.
  for (const char* align : {"8", "8 sectors", "0", "08.5"}) {
    w.Text52.setText(QLatin1String(align));
    w.ok102022_Click();
    const test::DecodedReport r = decode();
    SCOPED_TRACE(align);
    ASSERT_EQ(r.rows.size(), 2u);
    // The branch follows whatever leadingNumber reads from the box, so texts such as "08.5" go
    // where that function puts them. A value of 8 leaves the cu8 file present but empty; any other
    // keeps only the row whose start is a multiple of 8.
    if (leadingNumber(w.Text52.text()) == 8) {
      EXPECT_TRUE(QFile::exists(paths().FragListFileCu8));
      EXPECT_TRUE(r.cu8Bytes.isEmpty());
    } else {
      // The row at sector 16 only, the same bytes as in FragListFile, serial included.
      ASSERT_EQ(r.cu8Rows.size(), 1u);
      EXPECT_EQ(r.cu8Rows[0], r.rows[0]);
      EXPECT_EQ(r.cu8Rows[0][6], 0);
      EXPECT_TRUE(r.listBytes.startsWith(r.cu8Bytes));
      EXPECT_TRUE(r.cu8Bytes.endsWith("\r\n"));
      // The cu8 bytes are a prefix of the list and are not repeated right after it, so the row is
      // written once there.
      EXPECT_FALSE(r.listBytes.mid(r.cu8Bytes.size()).startsWith(r.cu8Bytes));
    }
  }
}

// Page 32 of a data file holding its path, at sector `sector` of the image.
void putPage32(test::DiskImage& image, std::uint64_t sector, const QString& path) {
  test::PageHeader h;
  h.pageNumber = 32;
  h.databasePath = path;
  image.putPage(sector, h);
}

TEST_F(BySectorReportTest, PathsReadFromPage32) {
  {
    // The image object lives in its own scope, so it is gone before the window reads the file.
    test::DiskImage disk(w.Text3.text(), 64ull << 20);
    // Page 32 of a fragment sits at start + (32 - first) x 16: 5000 + 512 for first 0, and 9000 +
    // 12 x 16 = 9000 + 512 - 320 for first 20. The third page sits where page 32 would fall for
    // the row at 20,000, which ends at page 31.
    putPage32(disk, 5000 + 512, QStringLiteral("C:\\data\\shop.mdf"));       // First 0, Start 5000
    putPage32(disk, 9000 + 512 - 320, QStringLiteral("D:\\logs\\shop_2.ndf"));  // First 20, Start 9000
    putPage32(disk, 20000 + 512, QStringLiteral("C:\\never\\read.mdf"));     // First 10 .. 31 holds no page 32
  }
  add({0, 40, 5000, 0, 0, 1});
  add({10, 31, 20000 - 160});
  add({20, 32, 9000, 0, 0, 3});
  add({33, 50, 20000 - 528});
  add({0, 31, 20000});  // reaches page 31 only
  w.ok102022_Click();

  const test::DecodedReport r = decode();
  ASSERT_EQ(r.rows.size(), 5u);
  // Each path line gives the path, first and last page, start, serial and file id; the second path
  // is serial 2 because it is the third kept row.
  EXPECT_EQ(r.pathList, QStringLiteral("\r\nC:\\data\\shop.mdf  0  40  5000  SUIPIAN NO   0  NDF  1 \r\n"
                                       "\r\nD:\\logs\\shop_2.ndf  20  32  9000  SUIPIAN NO   2  NDF  3 \r\n"));
  EXPECT_EQ(r.pathLines.size(), 2);
  // The same path as the sector reader and the path reader give for the two sectors.
  EXPECT_EQ(h_to_path(w.ReadSectorHex(w.Text3.text(), 5512) + w.ReadSectorHex(w.Text3.text(), 5513),
                      Variant::Sector2026Wide),
            "C:\\data\\shop.mdf");
  // Only First 0 with Last 40 is a database file.
  const SummaryPieces p = reportSummaryPieces();
  EXPECT_EQ(r.saltLines[3], p.L4 + p.L5 + "   1" + p.L6);
  EXPECT_TRUE(test::isValidCp936(r.listBytes));
}

TEST_F(BySectorReportTest, UnreadablePage32GivesAnEmptyPathAndSaysSo) {
  // Text3 names a file that does not exist, so page 32 cannot be read.
  w.Text3.setText(image.filePath("missing.img"));
  add({0, 40, 5000});
  w.ok102022_Click();
  const test::DecodedReport r = decode();
  // The path line is still written, with the path left empty; the status box names the missing
  // image, and the analysis still reaches 100%.
  EXPECT_EQ(r.pathLines, QStringList({"  0  40  5000  SUIPIAN NO   0  NDF  1 "}));
  EXPECT_TRUE(w.Text7.text().contains("missing.img")) << w.Text7.text().toStdString();
  EXPECT_EQ(w.Label4.text(), "碎片分析 100%");
}

TEST_F(BySectorReportTest, LeavesTheScansHandleOpenAndWhereItWas) {
  {
    test::DiskImage disk(w.Text3.text(), 16ull << 20);
    putPage32(disk, 4096 + 512, QStringLiteral("C:\\db\\x.mdf"));
    const std::uint8_t mark[512] = {0xA5, 0x5A};
    // A mark at sector 100 shows later where the window's own handle points.
    disk.writeAt(100, mark);
  }
  ASSERT_TRUE(w.disk.OpenDisk(QStringLiteral("\\\\.\\") + w.Text3.text()));
  w.disk.SeekToSector(100);
  const std::int32_t handle = w.disk.hDisk;
  const std::vector<int> open = w.disk.openDescriptors();

  add({0, 40, 4096});
  // The report reads page 32 at sector 4608 while the window holds its own open handle seeked to
  // sector 100.
  w.ok102022_Click();
  EXPECT_EQ(decode().pathLines.size(), 1);

  // The handle, the set of open descriptors and the position are unchanged, and the next read
  // returns the mark.
  EXPECT_EQ(w.disk.hDisk, handle);
  EXPECT_EQ(w.disk.openDescriptors(), open);
  EXPECT_EQ(w.disk.position(), 100 * 512);
  std::uint8_t sector[512] = {};
  std::int32_t got = 0;
  ASSERT_TRUE(w.disk.ReadBytes(512, sector, got));
  EXPECT_EQ(got, 512);
  EXPECT_EQ(sector[0], 0xA5);
  EXPECT_EQ(sector[1], 0x5A);
  EXPECT_TRUE(w.disk.CloseDisk());
}

TEST_F(BySectorReportTest, BatchTextsGoIntoNamesAndSaltFile) {
  w.Text57.setText(QStringLiteral(" 1"));
  w.Text61.setText(QStringLiteral(" 9600031"));
  w.Text62.setText(QStringLiteral(" 2048"));
  w.Text33.setText(QStringLiteral("PhysicalDrive2"));
  add({3, 4, 2048});
  w.ok102022_Click();
  // The batch text " 1" goes into the file name as written, leading space included, and the files
  // land in the drive-C folder.
  EXPECT_TRUE(QFileInfo(paths().FragListFile).fileName().startsWith("Morvath_S 1(0)"));
  EXPECT_EQ(QFileInfo(paths().FragListFile).absolutePath(), QDir(driveC.path()).absolutePath());
  const test::DecodedReport r = decode();
  EXPECT_EQ(r.saltLines.mid(8), QStringList({" 2048", " 9600031"}));
  EXPECT_EQ(r.rows.size(), 1u);
}

TEST_F(BySectorReportTest, FilesThatCannotBeCreatedGetAMessageAndTheWindowGoesOn) {
  add({3, 4, 16});
  // The report folder does not exist, so no file can be created there.
  driveC.pointAt(QDir(driveC.path()).filePath("no such folder"));
  w.ok102022_Click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("no such folder/Morvath_S0(0)")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("does not exist")) << messages[0].toStdString();
  // Said first, with the real folder, before the summary.
  const QString firstLine = w.Text7.text().section("\r\n", 0, 0);
  EXPECT_TRUE(firstLine.startsWith(QStringLiteral("报告文件没有写成"))) << firstLine.toStdString();
  EXPECT_TRUE(firstLine.contains(driveC.path())) << firstLine.toStdString();
  EXPECT_EQ(w.Label4.text(), "碎片分析报告没有写入");
  EXPECT_TRUE(w.Text9.enabled());
  // The report does not create the missing folder, and the sector boxes are enabled again.
  EXPECT_FALSE(QDir(driveC.path()).exists());
}

TEST_F(BySectorReportTest, NoFileIsReplacedUnlessAllThreeCanBeWritten) {
  add({3, 4, 16});
  w.ok102022_Click();
  const QByteArray before = decode().listBytes;
  // A folder where the salt file should go: that file cannot be created.
  ASSERT_TRUE(QFile::remove(paths().FragSaltFile));
  ASSERT_TRUE(QDir().mkpath(paths().FragSaltFile));
  w.frags->FragCount = -1;
  add({5, 6, 16});
  w.ok102022_Click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QFileInfo(paths().FragSaltFile).fileName()));
  QFile list(paths().FragListFile);
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_EQ(list.readAll(), before);
  // What is left is the cu8 file and the list; the salt path is now a folder, so a count of 2 also
  // means no temporary file remains.
  EXPECT_EQ(QDir(driveC.path()).entryList(QDir::Files).size(), 2);  // no temporary file left behind
}

// A disk that fills up or fails at any write, flush or close of the batch:
// the earlier complete report stays byte for byte, and the status box and the
// message box say which file and why.
TEST_F(BySectorReportTest, AWriteThatFailsAnywhereLeavesTheEarlierReportAsItWas) {
  // A complete earlier report of two rows is written with the real file operations; its bytes are
  // the reference for every failing pass.
  add({3, 4, 16});
  add({40, 50, 4096});
  w.ok102022_Click();
  const ReportFileNames p = paths();
  const auto contents = [&] {
    return std::array<QByteArray, 3>{test::fileBytes(p.FragListFileCu8), test::fileBytes(p.FragListFile),
                                     test::fileBytes(p.FragSaltFile)};
  };
  const auto earlier = contents();
  const struct {
    const char* name;
    // failWrite and failFlush pick which write or flush fails, 0 for none; room is the space left
    // for writing.
    int failWrite, failFlush;
    long room;
    QString file;
  } cases[] = {
      {"disk full at once", 0, 0, 0, p.FragListFileCu8},
      {"disk full within the first file", 0, 0, 10, p.FragListFileCu8},
      {"second file's write", 2, 0, -1, p.FragListFile},
      {"third file's write", 3, 0, -1, p.FragSaltFile},
      {"second file's flush", 0, 2, -1, p.FragListFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    test::FailingFileOps ops;
    ops.failWrite = c.failWrite;
    ops.failFlush = c.failFlush;
    ops.roomBytes = c.room;
    w.fileOps = &ops;
    w.frags->FragCount = -1;
    add({3, 4, 16});
    w.ok102022_Click();
    // Real file operations are put back at once, so the window never keeps a pointer to ops, which
    // dies at the end of the pass.
    w.fileOps = &systemFileOps();
    EXPECT_EQ(contents(), earlier);
    // Hidden files are counted too, so a hidden temporary file would push the count past the three
    // earlier files.
    EXPECT_EQ(QDir(driveC.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    ASSERT_EQ(messages.size(), 1);
    const QString firstLine = w.Text7.text().section("\r\n", 0, 0);
    EXPECT_TRUE(firstLine.contains(c.file)) << firstLine.toStdString();
    EXPECT_TRUE(messages[0].contains(c.file)) << messages[0].toStdString();
    // A failed flush is reported as an input/output error; every other case runs out of space.
    const char* reason = c.failFlush ? "Input/output error" : "No space left on device";
    EXPECT_TRUE(firstLine.endsWith(reason)) << firstLine.toStdString();
  }
}

// The same on a real file system that is full, where the machine lets a test
// mount one.
TEST_F(BySectorReportTest, AFullFileSystemLeavesTheEarlierReportAsItWas) {
  const test::SmallFileSystem small;
  // The test is skipped where no small file system can be mounted.
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  driveC.pointAt(small.path());
  add({3, 4, 16});
  w.ok102022_Click();
  ASSERT_TRUE(messages.isEmpty());
  const ReportFileNames p = paths();
  const QByteArray list = test::fileBytes(p.FragListFile), salt = test::fileBytes(p.FragSaltFile);
  small.fill();
  w.frags->FragCount = -1;
  // Two hundred rows are written after fill() so the new report cannot fit.
  for (int i = 0; i < 200; ++i) add({3, 4, 16.0 * i});
  w.ok102022_Click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("No space left on device")) << messages[0].toStdString();
  EXPECT_EQ(test::fileBytes(p.FragListFile), list);
  EXPECT_EQ(test::fileBytes(p.FragSaltFile), salt);
}

TEST_F(BySectorReportTest, ClosingTheWindowCutsTheReportShortWithoutFiles) {
  for (int i = 0; i < 50; ++i) add({3, 4, 16.0 * i});
  std::uint64_t yields = 0;
  // The hook records the yield count and sets closing at the 40th yield.
  w.Yield.setTestHook([&](std::uint64_t n) {
    yields = n;
    if (n == 40) w.closing = true;
  });
  w.ok102022_Click();
  w.Yield.setTestHook({});
  EXPECT_EQ(yields, 40u);  // stops at the yield that saw the window closing
  EXPECT_TRUE(w.Text7.text().contains(QStringLiteral("中断"))) << w.Text7.text().toStdString();
  EXPECT_NE(w.Label4.text(), "碎片分析 100%");
  // A close in mid-report writes no file and no message box; the status box says the report was
  // cut short.
  EXPECT_TRUE(QDir(driveC.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BySectorReportTest, ProgressRisesByWholePercentages) {
  for (int i = 0; i <= 200; ++i) add({3, 4, 16.0 * i});
  QStringList shown;
  // Label4 is recorded at each yield whenever its text has changed, so each text counts once.
  w.Yield.setTestHook([&](std::uint64_t) {
    if (shown.isEmpty() || shown.back() != w.Label4.text()) shown << w.Label4.text();
  });
  w.ok102022_Click();
  w.Yield.setTestHook({});
  // "碎片分析" at the start, then 0% to 99%, each once.
  ASSERT_EQ(shown.size(), 101);
  EXPECT_EQ(shown[0], "碎片分析");
  EXPECT_EQ(shown[1], "碎片分析  0%");
  EXPECT_EQ(shown[100], "碎片分析  99%");
}

TEST_F(BySectorReportTest, EveryVariantWritesRowsThatDecode) {
  for (Variant v : {Variant::Sector2025, Variant::Cluster2026, Variant::Cluster2025, Variant::Sector2026}) {
    dfgh other(v);
    other.CaptionTag = w.CaptionTag;
    other.Text3.setText(w.Text3.text());
    other.Text9.setText(QStringLiteral("100000"));
    // FragCount 0 makes row 0 the only row; with pages 3 to 9 its end is 7 x 16 + 64 = 176.
    other.frags->FragCount = 0;
    other.frags->FragFirstPage[0] = 3;
    other.frags->FragLastPage[0] = 9;
    other.frags->FragStartSector[0] = 64;
    other.ok102022_Click();
    // The names are built from the box values of a fresh window: batch "0", Text50 "0" and an
    // empty Text33.
    const ReportFileNames n = test::localPaths(bySectorReportNames(v, u"0", u"0", MakeSourceName(w.Text3.text()), u""));
    const test::DecodedReport r =
        test::decodeReport(n, other.CaptionTag, defaultReportKeyConstants(ReportExporter::BySector));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][2], 64);
    EXPECT_EQ(r.rows[0][3], 176);
  }
}

TEST_F(BySectorReportTest, DecoderNeedsTheRightCaptionTagAndCodePage) {
  add({3, 4, 16});
  w.ok102022_Click();
  // Digit 11 of CaptionTag takes part in SaltMask's high key.
  EXPECT_THROW(test::decodeReport(paths(), u"55501000124", defaultReportKeyConstants(ReportExporter::BySector)),
               std::runtime_error);
  // The code-page check accepts a complete two-byte character, a lone lead byte fails, and so does
  // a four-byte sequence.
  EXPECT_TRUE(test::isValidCp936(QByteArray("\xD2\xBB ok\r\n")));
  EXPECT_FALSE(test::isValidCp936(QByteArray("\xD2")));          // half an ideograph
  EXPECT_FALSE(test::isValidCp936(QByteArray("\x81\x30\x81\x30")));  // GB18030 four-byte form, not GBK
}

}  // namespace
}  // namespace fendral
