/*
 * Checks how report file names are built: MakeSourceName turns a drive, device path or image path
 * into a short source name, and the per-report builders join a head under C:\, middle pieces, the
 * typed texts and the source names into a list file, a cu8 list file and a salt file that share
 * one stem. When a name would pass the folder's byte limit less the bytes its hidden names need,
 * cutNamePart shortens a part to whole characters and appends "~" and eight hex digits. The
 * summary pieces that other tests reuse are checked last.
 */
#include "report/report_names.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "report/report_batch.h"
#include "support/failing_file_ops.h"
#include "support/temp_drive_c.h"

namespace fendral {
namespace {

// Each variant once, so that PiecesPerVariant checks the name pieces of each one.
constexpr Variant kAllVariants[] = {Variant::Sector2026Wide, Variant::Sector2025, Variant::Cluster2026,
                                    Variant::Cluster2025, Variant::Sector2026};

// A bare drive letter keeps its case and gets DriveTail, while a drive root or an empty source
// gives no name. A device or image path keeps its last component and loses only its last
// extension, so "disk.tar.gz" becomes "disk.tar". "C:x" is not a bare drive and stays whole.
TEST(ReportNames, SourceName) {
  const struct {
    const char16_t* source;
    QString name;
  } cases[] = {
      {u"C:", QStringLiteral("C") + DriveTail()},
      {u"d:", QStringLiteral("d") + DriveTail()},
      {u"C:\\", QString()},
      {u"", QString()},
      {u"\\\\.\\PhysicalDrive3", QStringLiteral("PhysicalDrive3")},
      {u"D:\\images\\disk.001", QStringLiteral("disk")},
      {u"/srv/images/sdb.img", QStringLiteral("sdb")},
      {u"disk.tar.gz", QStringLiteral("disk.tar")},
      {u"noext", QStringLiteral("noext")},
      {u"C:x", QStringLiteral("C:x")},
  };
  // The source text is streamed so that a failure shows which case broke.
  for (const auto& c : cases) EXPECT_EQ(MakeSourceName(c.source), c.name) << QString::fromUtf16(c.source).toStdString();
  // DriveTail is a single character appended after the drive letter.
  EXPECT_EQ(DriveTail().size(), 1);
}

TEST(ReportNames, BySectorFileNames) {
  const ReportFileNames first = bySectorReportNames(Variant::Sector2026Wide, u" 1", u"0", u"PhysicalDrive3", u"PhysicalDrive3");
  // The stem is the head, then the first text, then the second text in parentheses, then both Mid
  // pieces and both source names joined with nothing between them.
  const QString q = QStringLiteral("C:\\Morvath_S 1(0)") + ReportNameMid1() + ReportNameMid2(Variant::Sector2026Wide) +
                    QStringLiteral("PhysicalDrive3PhysicalDrive3");
  EXPECT_EQ(first.FragListFile, q + ListFileTail());
  // The cu8 list differs from the plain list only by "cu8" placed before the shared tail.
  EXPECT_EQ(first.FragListFileCu8, q + QStringLiteral("cu8") + ListFileTail());
  EXPECT_EQ(first.FragSaltFile, q + SaltFileTail());
  EXPECT_NE(first.FragListFile, first.FragSaltFile);

  // An empty second source name adds nothing, and the first keeps its drive form from
  // MakeSourceName.
  const ReportFileNames last = bySectorReportNames(Variant::Sector2026Wide, u"0", u"0", MakeSourceName(u"C:"), u"");
  EXPECT_TRUE(last.FragListFile.startsWith(QStringLiteral("C:\\Morvath_S0(0)")));
  EXPECT_TRUE(last.FragListFile.contains(QStringLiteral("C") + DriveTail()));
}

// Only the two cluster variants share the Cluster2026 head, and the 2025 variants carry an
// 8-character second middle piece where the others carry 4.
TEST(ReportNames, PiecesPerVariant) {
  for (Variant v : kAllVariants) {
    const bool cluster = v == Variant::Cluster2026 || v == Variant::Cluster2025;
    const bool of2025 = v == Variant::Sector2025 || v == Variant::Cluster2025;
    EXPECT_TRUE(ReportNameHead(v).startsWith(QStringLiteral("C:\\Morvath")));
    EXPECT_EQ(ReportNameHead(v) == ReportNameHead(Variant::Cluster2026), cluster);
    EXPECT_EQ(ReportNameMid2(v).size(), of2025 ? 8 : 4);
  }
}

// Slashes, backslashes and the newline in the typed text become "_", so "1/../2\x\n" becomes
// "1_.._2_x_" and cannot reach outside the report folder.
TEST(ReportNames, TypedTextsStayInsideTheName) {
  const ReportFileNames names = bySectorReportNames(Variant::Sector2026, u"0", u"1/../2\\x\n", u"C盘", u"");
  EXPECT_TRUE(names.FragListFile.contains(QStringLiteral("(1_.._2_x_)")));
  EXPECT_EQ(names.FragSaltFile.count(QLatin1Char('\\')), 1);  // only the one after "C:"
}

// Each row gives the kept text, which is whatever fits once `over` bytes and the 9-byte mark are
// taken off. For example, 20 letters with 5 over keep 20-5-9=6 ("abcdef"). Ten CJK characters (30
// bytes) with 12 over leave 9 bytes, which is 3 characters, and with 13 over leave 8, which is 2.
// Six 4-byte emoji with 6 over leave 9 bytes, which is 2 emoji. The mixed row is 17 bytes, and
// with 1 over it leaves 7 bytes, which holds "a一" (4) but not the emoji.
TEST(ReportNames, ACutPartKeepsWholeCharactersAndAMarkOfItsWholeText) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x92\xBE");  // a surrogate pair, 4 bytes
  const struct {
    const char* name;
    QString part;
    qsizetype over;
    QString kept;  // before "~" and the mark
  } cases[] = {
      {"letters", QStringLiteral("abcdefghijklmnopqrst"), 5, QStringLiteral("abcdef")},
      {"CJK, 3 bytes each", QStringLiteral("一二三四五六七八九十"), 12, QStringLiteral("一二三")},
      {"CJK, never part of a character", QStringLiteral("一二三四五六七八九十"), 13, QStringLiteral("一二")},
      {"surrogate pairs are never split", emoji.repeated(6), 6, emoji.repeated(2)},
      {"mixed", QStringLiteral("a一") + emoji + QStringLiteral("bcdefghij"), 1, QStringLiteral("a一")},
      {"cut to the mark alone", QStringLiteral("abcdefghijkl"), 500, QString()},
  };
  // The mark is "~" and exactly eight lowercase hex digits, taken after the kept text.
  const QRegularExpression mark(QStringLiteral("^~[0-9a-f]{8}$"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString cut = cutNamePart(c.part, c.over);
    ASSERT_TRUE(cut.startsWith(c.kept + QLatin1Char('~'))) << cut.toStdString();
    EXPECT_TRUE(mark.match(cut.sliced(c.kept.size())).hasMatch()) << cut.toStdString();
    // The cut is never longer in bytes than the part less `over`, and never held below 9 bytes,
    // the mark's own length.
    EXPECT_LE(QFile::encodeName(cut).size(), std::max<qsizetype>(QFile::encodeName(c.part).size() - c.over, 9));
  }
  // Nothing over, or a part no longer than the mark: nothing to cut.
  EXPECT_EQ(cutNamePart(u"abcdefghijklmnop", 0), "abcdefghijklmnop");
  // Nine bytes are no longer than the mark itself, so a cut would save nothing and the part is
  // returned unchanged.
  EXPECT_EQ(cutNamePart(u"abcdefghi", 3), "abcdefghi");
  // Two parts that begin alike keep apart.
  EXPECT_NE(cutNamePart(QString(QStringLiteral("镜")).repeated(90) + QStringLiteral("1"), 100),
            cutNamePart(QString(QStringLiteral("镜")).repeated(90) + QStringLiteral("2"), 100));
}

TEST(ReportNames, EveryNameOfALongSourceFitsTheReportFolderWithItsHiddenNames) {
  test::TempDriveC drive;
  const int room = reportNameBytes(QStringLiteral("C:\\"));
  ASSERT_EQ(room, 255 - kBesideNameExtraBytes);
  const QString longName = QString(QStringLiteral("客户数据库服务器磁盘镜像")).repeated(7);  // 252 bytes
  const QString shortName = QStringLiteral("disk");
  const struct {
    const char* name;
    std::function<ReportFileNames(const QString& source, const QString& minPageNo)> names;
  } reports[] = {
      {"by sector", [](const QString& s, const QString& m) {
         return bySectorReportNames(Variant::Sector2025, u" 12", m, s, u"PhysicalDrive3");
       }},
      {"by cluster", [](const QString& s, const QString&) { return byClusterReportNames(s, u"PhysicalDrive3"); }},
      {"fragment heads", [](const QString& s, const QString&) { return fragmentHeadsReportNames(s, u""); }},
      {"table export", [](const QString& s, const QString&) { return tableExportNames(s); }},
      {"run list export", [](const QString& s, const QString&) { return runListExportNames(s); }},
  };
  for (const auto& r : reports) {
    SCOPED_TRACE(r.name);
    const ReportFileNames whole = r.names(shortName, QStringLiteral("0"));
    EXPECT_TRUE(whole.FragListFile.contains(shortName));  // a name that fits stays whole
    // A minPageNo of 240 digits cannot fit beside any source, so the cut has to reach past the
    // source name.
    for (const QString& minPageNo : {QStringLiteral("0"), QString(QStringLiteral("9")).repeated(240)}) {
      const ReportFileNames names = r.names(longName, minPageNo);
      for (const QString& name : {names.FragListFile, names.FragListFileCu8, names.FragSaltFile}) {
        if (name.isEmpty()) continue;
        // sliced(3) drops "C:\", so only the file name is measured against the room.
        EXPECT_LE(QFile::encodeName(name.sliced(3)).size(), room) << name.toStdString();
      }
      // The files of one report share their stem, and the source is there as far as it fits.
      const QString stem = names.FragListFile.chopped(ListFileTail().size());
      EXPECT_TRUE(names.FragSaltFile.startsWith(stem));
      if (minPageNo.size() == 1) {
        // With a one-digit minPageNo the cut takes no more than it needs, so at least the first 40
        // characters (120 bytes) of the source stay in the stem.
        EXPECT_TRUE(stem.contains(longName.left(40))) << stem.toStdString();
      }
    }
  }
}

// Whatever name limit a folder reports, no name goes past 255 bytes with its
// hidden names: FAT and exFAT report 1530 but take 255 UTF-16 units, and an
// image name of some 215 characters lost its scan there. A lower limit stays
// the folder's.
TEST(ReportNames, NamesStayWithin255BytesWhateverTheFolderReports) {
  test::TempDriveC drive;
  // 215 ASCII characters are 215 bytes, which fits 255 but not 255 less the hidden names' bytes.
  const QString imageName(215, QLatin1Char('x'));
  const struct {
    long reported;
    int room;
  } cases[] = {
      {1530, 255 - kBesideNameExtraBytes},  // FAT, exFAT
      {255, 255 - kBesideNameExtraBytes},
      {200, 200 - kBesideNameExtraBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    test::FailingFileOps ops;
    ops.reportedNameMax = c.reported;
    // Any reported limit above 255 is held to 255, and a lower one such as 200 is kept as the
    // folder gives it.
    EXPECT_EQ(reportNameBytes(QStringLiteral("C:\\"), ops), c.room);
    const ReportFileNames names = bySectorReportNames(Variant::Sector2026Wide, u"0", u"0", imageName, u"", ops);
    std::vector<ReportFile> files;
    for (const QString& name : {names.FragListFileCu8, names.FragListFile, names.FragSaltFile}) {
      EXPECT_LE(QFile::encodeName(name.sliced(3)).size(), c.room) << name.toStdString();
      // Each file gets its name, the path reportFilePath makes from it, and one row, so writing is
      // tried with the cut names through the same ops.
      files.push_back({name, reportFilePath(name), {"rows\r\n"}});
    }
    EXPECT_EQ(writeReportFiles(files, ops), std::nullopt);
  }
}

// L7 repeats L4, L6 is a single character, and every other piece must be non-empty.
TEST(ReportNames, SummaryPieces) {
  const SummaryPieces pieces = reportSummaryPieces();
  EXPECT_EQ(pieces.L7, pieces.L4);
  EXPECT_EQ(pieces.L6.size(), 1);
  for (const QString* p : {&pieces.L1, &pieces.L2, &pieces.L3, &pieces.L5, &pieces.L8, &pieces.L9, &pieces.L10,
                           &pieces.L11, &pieces.L12})
    EXPECT_FALSE(p->isEmpty());
}

}  // namespace
}  // namespace fendral
