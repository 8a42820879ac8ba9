/*
 * Builds the file names of the reports and exports, and the summary labels, from pieces held as
 * StoredText and read through plain(). Each name is a fixed prefix plus parts made from the user's
 * texts by fileNamePart; fittedStem then cuts those parts with cutNamePart, in a set order, until
 * the stem plus its longest tail fits the byte limit that reportNameBytes gives. The names of one
 * report share that stem and differ only in their tails.
 */
#include "report/report_names.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <initializer_list>

#include "report/report_batch.h"
#include "sources/stored_text.h"

namespace fendral {

namespace {

constexpr StoredText kSectorHead{u"C:\\Morvath_S", 0x5A, 0x3C};
constexpr StoredText kClusterHead{u"C:\\Morvath_C", 0x6E, 0x21};
constexpr StoredText kClusterReportHead{u"C:\\Morvath_CU", 0x4B, 0x2A};
constexpr StoredText kClusterReportMid1{u"_簇", 0x27, 0x53};
constexpr StoredText kClusterReportMid2{u"碎片_", 0x62, 0x1F};
constexpr StoredText kHeadsMid1{u"_首页", 0x58, 0x36};
constexpr StoredText kHeadsMid2{u"分析_", 0x1D, 0x4A};
constexpr StoredText kExportPrefix1{u"C:\\Morvath", 0x66, 0x15};
constexpr StoredText kExportPrefix2{u"_SQL", 0x31, 0x7E};
constexpr StoredText kTablePrefix3{u"_碎片表", 0x44, 0x29};
constexpr StoredText kTablePrefix4{u"_", 0x0F, 0x63};
constexpr StoredText kRunListPrefix3{u"_列表_", 0x7A, 0x3B};
constexpr StoredText kMid1{u"_碎片", 0x13, 0x57};
constexpr StoredText kMid2Of2026{u"2026", 0x2F, 0x08};
constexpr StoredText kMid2Of2025{u"2025_SQL", 0x71, 0x44};
constexpr StoredText kDriveTail{u"盘", 0x3D, 0x65};
constexpr StoredText kListTail{u"_list.txt", 0x48, 0x19};
constexpr StoredText kSaltTail{u"_key.txt", 0x26, 0x7B};

constexpr StoredText kL1{u"碎片分析", 0x35, 0x62};
constexpr StoredText kL2{u"已经完成", 0x0B, 0x4F};
constexpr StoredText kL3{u"，报告文件：", 0x52, 0x1E};
constexpr StoredText kL4{u"共发现", 0x77, 0x33};
constexpr StoredText kL5{u"数据库文件：", 0x19, 0x6A};
constexpr StoredText kL6{u"个", 0x64, 0x2D};
constexpr StoredText kL8{u"碎片数据", 0x3A, 0x58};
constexpr StoredText kL9{u"约为：", 0x0E, 0x71};
constexpr StoredText kL10{u"MB", 0x5D, 0x12};
constexpr StoredText kL11{u"碎片", 0x29, 0x46};
constexpr StoredText kL12{u"总数：", 0x6B, 0x0C};

// "~" and 8 hex digits.
constexpr qsizetype kCutMarkBytes = 9;
// "C:\" names the folder; the file's own name follows it.
constexpr qsizetype kDriveRootLength = 3;

// Lengths are counted in the bytes QFile::encodeName gives, not in UTF-16 units, so a CJK
// character weighs more than one unit.
qsizetype nameBytes(QStringView name) { return QFile::encodeName(name.toString()).size(); }

// The stem that `stem()` builds from the parts, its parts cut in their order
// as far as needed for the stem and the longest of its tails to fit the
// report folder.
template <class Stem>
QString fittedStem(std::initializer_list<QString*> cutOrder, std::initializer_list<QString> tails, Stem stem,
                   FileOps& ops) {
  qsizetype tailBytes = 0;
  for (const QString& tail : tails) tailBytes = std::max(tailBytes, nameBytes(tail));
  QString q = stem();
  // Room is left for the longest tail, so that every name built on the stem fits, not just the
  // shortest.
  const qsizetype room = reportNameBytes(q, ops) - tailBytes;
  for (QString* part : cutOrder) {
    // The drive root is left out of the count. Example: a file part of 200 bytes with room 180
    // gives over 20, so the first part in cutOrder is cut by 20 bytes and the stem rebuilt; if it
    // still does not fit, the next part is cut.
    const qsizetype over = nameBytes(QStringView(q).sliced(kDriveRootLength)) - room;
    if (over <= 0) break;
    *part = cutNamePart(*part, over);
    q = stem();
  }
  return q;
}

ReportFileNames twoFiles(const QString& prefix, QString source, FileOps& ops) {
  const QString listTail = ListFileTail();
  const QString saltTail = SaltFileTail();
  // Only the source part can be cut; the prefix stays whole and FragListFileCu8 stays empty.
  const QString q = fittedStem({&source}, {listTail, saltTail}, [&] { return prefix + source; }, ops);
  return {q + listTail, QString(), q + saltTail};
}

bool isClusterVariant(Variant v) { return v == Variant::Cluster2026 || v == Variant::Cluster2025; }
bool is2025Variant(Variant v) { return v == Variant::Sector2025 || v == Variant::Cluster2025; }

}  // namespace

QString ReportNameHead(Variant variant) { return isClusterVariant(variant) ? kClusterHead.plain() : kSectorHead.plain(); }
QString ReportNameMid1() { return kMid1.plain(); }
QString ReportNameMid2(Variant variant) { return is2025Variant(variant) ? kMid2Of2025.plain() : kMid2Of2026.plain(); }
QString DriveTail() { return kDriveTail.plain(); }
QString ListFileTail() { return kListTail.plain(); }
QString SaltFileTail() { return kSaltTail.plain(); }

QString ClusterNameHead() { return kClusterReportHead.plain(); }
QString ClusterNameMid1() { return kClusterReportMid1.plain(); }
QString ClusterNameMid2() { return kClusterReportMid2.plain(); }

QString MakeSourceName(QStringView sourceText) {
  // A bare drive such as "E:" is a drive letter, not a path, and gives "E" plus DriveTail.
  if (sourceText.size() == 2 && sourceText[1] == QLatin1Char(':')) return sourceText.first(1).toString() + DriveTail();
  // With neither separator, both searches give -1, so the slice starts at 0 and keeps the whole
  // text.
  const qsizetype slash = std::max(sourceText.lastIndexOf(QLatin1Char('\\')), sourceText.lastIndexOf(QLatin1Char('/')));
  QStringView name = sourceText.sliced(slash + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Only the last extension goes: "a.b.c" gives "a.b".
  if (dot >= 0) name = name.first(dot);
  return name.toString();
}

QString fileNamePart(QStringView text) {
  QString part = text.toString();
  for (QChar& c : part)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32) c = QLatin1Char('_');
  return part;
}

QString cutNamePart(QStringView part, qsizetype overBytes) {
  const qsizetype bytes = nameBytes(part);
  // The mark alone takes 9 bytes, so a part this short cannot shrink; fittedStem then moves to the
  // next part.
  if (overBytes <= 0 || bytes <= kCutMarkBytes) return part.toString();
  // Bytes left for the kept prefix, never below 0. Example: a 40-byte part 10 bytes over keeps 21
  // bytes, and the mark brings it to 30.
  const qsizetype keepBytes = std::max<qsizetype>(bytes - overBytes - kCutMarkBytes, 0);
  qsizetype keep = 0;  // UTF-16 units of whole characters within keepBytes
  // Steps one whole character at a time, a surrogate pair counting as one, and stops before the
  // character that would pass keepBytes; keep holds the last length that fitted.
  for (qsizetype next = 0; next < part.size(); keep = next) {
    next += QChar::isHighSurrogate(part[next].unicode()) && next + 1 < part.size() &&
                    QChar::isLowSurrogate(part[next + 1].unicode())
                ? 2
                : 1;
    if (nameBytes(part.first(next)) > keepBytes) break;
  }
  const QByteArray whole = QFile::encodeName(part.toString());
  // The hash covers the whole uncut part, so two parts with the same kept prefix still end
  // differently.
  const QByteArray mark = QCryptographicHash::hash(whole, QCryptographicHash::Sha1).toHex().left(kCutMarkBytes - 1);
  return part.first(keep).toString() + QLatin1Char('~') + QString::fromLatin1(mark);
}

ReportFileNames bySectorReportNames(Variant variant, QStringView batchText, QStringView minPageNoText,
                                    QStringView sourceName, QStringView sourceTagText, FileOps& ops) {
  const QString head = ReportNameHead(variant) + fileNamePart(batchText) + QLatin1Char('(');
  const QString mid = QLatin1Char(')') + ReportNameMid1() + ReportNameMid2(variant);
  QString minPageNo = fileNamePart(minPageNoText);
  QString source = fileNamePart(sourceName) + fileNamePart(sourceTagText);
  const QString listTail = ListFileTail();
  const QString cu8ListTail = QLatin1String("cu8") + listTail;
  const QString saltTail = SaltFileTail();
  // The source is cut first, MinPageNo only when that is not enough; the cu8 tail is longer than
  // the list tail, so it sets the room.
  const QString q = fittedStem({&source, &minPageNo}, {cu8ListTail, saltTail},
                               [&] { return head + minPageNo + mid + source; }, ops);
  return {q + listTail, q + cu8ListTail, q + saltTail};
}

ReportFileNames byClusterReportNames(QStringView sourceName, QStringView sourceTagText, FileOps& ops) {
  return twoFiles(ClusterNameHead() + ClusterNameMid1() + ClusterNameMid2(),
                  fileNamePart(sourceName) + fileNamePart(sourceTagText), ops);
}

QString HeadsNameMid1() { return kHeadsMid1.plain(); }
QString HeadsNameMid2() { return kHeadsMid2.plain(); }

ReportFileNames fragmentHeadsReportNames(QStringView sourceName, QStringView sourceTagText, FileOps& ops) {
  return twoFiles(ClusterNameHead() + HeadsNameMid1() + HeadsNameMid2(),
                  fileNamePart(sourceName) + fileNamePart(sourceTagText), ops);
}

ReportFileNames tableExportNames(QStringView sourceName, FileOps& ops) {
  return twoFiles(kExportPrefix1.plain() + kExportPrefix2.plain() + kTablePrefix3.plain() + kTablePrefix4.plain(),
                  fileNamePart(sourceName), ops);
}

ReportFileNames runListExportNames(QStringView sourceName, FileOps& ops) {
  return twoFiles(kExportPrefix1.plain() + kExportPrefix2.plain() + kRunListPrefix3.plain(), fileNamePart(sourceName),
                  ops);
}

QString longestReportName(const ReportFileNames& names) {
  QString longest;
  // On equal byte counts the earlier name is kept, and an empty FragListFileCu8 never wins.
  for (const QString* name : {&names.FragListFile, &names.FragListFileCu8, &names.FragSaltFile})
    if (nameBytes(*name) > nameBytes(longest)) longest = *name;
  return longest;
}

SummaryPieces reportSummaryPieces() {
  // The seventh piece is kL4 again, as the summary repeats that label.
  return {kL1.plain(), kL2.plain(), kL3.plain(), kL4.plain(),  kL5.plain(),  kL6.plain(),
          kL4.plain(), kL8.plain(), kL9.plain(), kL10.plain(), kL11.plain(), kL12.plain()};
}

}  // namespace fendral
