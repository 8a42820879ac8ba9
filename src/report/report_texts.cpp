/*
 * Builds the status-box texts and report-file texts by joining fixed wording, the spaced decimal
 * texts of numbers and CR LF line ends; no function here keeps state. The PathList line builders
 * stack: pathListLine starts from pathLineHead, and for the 2025 variants it hands the whole line
 * to plainPathListLine. The three summary pieces are shown one after another, and joined they also
 * form the summary inside the salt file content.
 */
#include "report/report_texts.h"

#include "report/report_rows.h"
#include "scan/scan_status_texts.h"
#include "sources/number_texts.h"

namespace fendral {

namespace {

// Every line end these texts carry is CR LF, so the report files and the status box share one kind
// of line end.
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString fragmentAnalysisStartText(const QString& addressee, const QString& contactLine) {
  // A plain join of the fixed start text, a run of 109 blanks, the file notice, the caller's
  // addressee and then the contact line, with no line end anywhere between them.
  return QStringLiteral(" 碎片分析中。。。请耐心等待") + QString(109, QLatin1Char(' ')) +
         QStringLiteral("扫描结束后自动在C盘根目录下形成两个Morvath打头的小文件，请发给") + addressee +
         QStringLiteral("。") + contactLine;
}

QString pathLineHead(QStringView path, QStringView firstText, double Last, double Start) {
  // Each number goes through spacedDecimalText, and the head ends without a line end, so each
  // caller adds its own tail.
  return kCrLf + path.toString() + QLatin1Char(' ') + firstText.toString() + QLatin1Char(' ') +
         spacedDecimalText(Last) + QLatin1Char(' ') + spacedDecimalText(Start);
}

QString plainPathListLine(QStringView path, double First, double Last, double Start, double FragSerial) {
  // FragSerial follows the Start text with no blank of its own; then one blank, 101 blanks and CR
  // LF close the line.
  return pathLineHead(path, spacedDecimalText(First), Last, Start) + spacedDecimalText(FragSerial) +
         QLatin1Char(' ') + QString(101, QLatin1Char(' ')) + kCrLf;
}

QString pathListLine(Variant variant, QStringView path, double First, double Last, double Start, double FragSerial,
                     double FragFileId) {
  const QString line = pathLineHead(path, spacedDecimalText(First), Last, Start);
  // The variant picks the labels: both 2025 variants get the unlabelled line, Cluster2026 gets the
  // lowercase labels, and both 2026 sector variants leave the switch for the uppercase labels
  // below.
  switch (variant) {
    case Variant::Sector2025:
    case Variant::Cluster2025: return plainPathListLine(path, First, Last, Start, FragSerial);
    case Variant::Cluster2026:
      return line + QStringLiteral(" suipian NO  ") + spacedDecimalText(FragSerial) + QStringLiteral("   NDF  ") +
             spacedDecimalText(FragFileId) + QLatin1Char(' ') + kCrLf;
    case Variant::Sector2026Wide:
    case Variant::Sector2026: break;
  }
  // Reached by Sector2026 and Sector2026Wide only; these labels differ from the Cluster2026 ones
  // in case and in where the double blanks fall.
  return line + QStringLiteral("  SUIPIAN NO  ") + spacedDecimalText(FragSerial) + QStringLiteral("  NDF ") +
         spacedDecimalText(FragFileId) + QLatin1Char(' ') + kCrLf;
}

QString summaryHeadText(const SummaryPieces& p) { return p.L1 + p.L2 + p.L3; }

QString summaryNamesText(const QString& FragListFile, const QString& FragSaltFile) {
  return kCrLf + FragListFile + kCrLf + FragSaltFile + kCrLf;
}

QString summaryCountsText(const SummaryPieces& p, std::int64_t DbFileCount, std::int64_t FragPageTotal,
                          std::int64_t FragRowCount) {
  // The counts are int64 but spacedDecimalText takes a double, so each count is converted first.
  const auto sp = [](std::int64_t n) { return spacedDecimalText(static_cast<double>(n)); };
  // FragPageTotal / 128 is integer division and drops the remainder, so 300 pages show as 2, not
  // 2.34.
  return p.L4 + p.L5 + QStringLiteral("  ") + sp(DbFileCount) + p.L6 + kCrLf +  //
         p.L7 + p.L8 + p.L9 + QStringLiteral("  ") + sp(FragPageTotal / 128) + p.L10 + kCrLf +  // 8 KiB pages to MiB
         p.L11 + p.L12 + sp(FragRowCount);
}

QString saltFileContent(const QString& SaltText, const QString& summary, const QString& text11,
                        const QString& text9, const QString& text62, const QString& text61) {
  return SaltText + summary + kCrLf + text11 + kCrLf + text9 + kCrLf + text62 + kCrLf + text61;
}

QString saltFileContent(const QString& SaltText, const QString& summary, const QString& text11,
                        const QString& text9) {
  return SaltText + summary + kCrLf + text11 + kCrLf + text9;
}

QString reportCutShortText(double rowsDone, double rowCount) {
  return QStringLiteral("碎片分析已中断（窗口关闭），已分析") + spacedDecimalText(rowsDone) +
         QStringLiteral(" 行，共") + spacedDecimalText(rowCount) + QStringLiteral(" 行：本批报告文件没有写入。");
}

QString reportFilesNotWrittenText(const QString& file, const QString& reason) {
  return QStringLiteral("报告文件没有写成，本批文件都没有写入，同名的旧文件保持原样：") + file + QStringLiteral("：") +
         reason;
}

QString reportMemoryText() {
  return QStringLiteral("内存不足：报告文件所需的内存无法分配，本批文件都没有写入，同名的旧文件保持原样");
}

QString page32UnreadText(std::int64_t fragments, const QString& reason) {
  return kCrLf + QStringLiteral("有") + spacedDecimalText(static_cast<double>(fragments)) +
         QStringLiteral(" 个碎片的第32页读不出，其数据库路径为空：") + reason;
}

QString page32PartlyReadText(std::int64_t fragments, const QString& reason) {
  return kCrLf + QStringLiteral("有") + spacedDecimalText(static_cast<double>(fragments)) +
         QStringLiteral(" 个碎片的第32页有扇区读不出，其数据库路径可能不完整：") + reason;
}

QString sourceUnreadText(std::int64_t reads, const QString& reason) {
  return kCrLf + QStringLiteral("有") + spacedDecimalText(static_cast<double>(reads)) +
         QStringLiteral(" 次读取源失败，未读到的扇区没有分析：") + reason;
}

QString sourceUnreadSectorsText(std::int64_t reads, const UnreadableSectors& sectors, const QString& reason,
                                const UnreadableSectors& skipped) {
  // The number of failed reads and the total of unreadable sectors come from separate counts, so
  // each number is shown on its own.
  QString text = kCrLf + QStringLiteral("有") + spacedDecimalText(static_cast<double>(reads)) +
                 QStringLiteral(" 次读取源失败，共") + spacedDecimalText(static_cast<double>(sectors.sectors())) +
                 QStringLiteral(" 个扇区无法读取，这些扇区按 0 分析：") + unreadableRangesText(sectors);
  // The skipped sectors get their own sentence only when there are any; with an empty set the text
  // goes straight on to the first error.
  if (!skipped.empty())
    text += QStringLiteral("。其中") + spacedDecimalText(static_cast<double>(skipped.sectors())) +
            QStringLiteral(" 个扇区位于坏区中，没有尝试读取：") + unreadableRangesText(skipped);
  return text + QStringLiteral("。第一个错误：") + reason;
}

QString lastRowBeyondTableText(double lastRow, double tableLastRow) {
  return QStringLiteral("碎片分析没有进行：最后一行（Text16）为") + spacedDecimalText(lastRow) +
         QStringLiteral("，碎片表只到第") + spacedDecimalText(tableLastRow) + QStringLiteral(" 行。报告文件没有写入。");
}

QString pageSpanOutOfRangeText(const QString& row, const QString& first, const QString& last) {
  // The limit in the message is FRAG_PAGE_SPAN_MAX itself, so the text follows any change to it;
  // first and last appear as the caller's texts.
  return QStringLiteral("碎片分析没有进行：") + row + QStringLiteral(" 行的首页“") + first + QStringLiteral("”与末页“") +
         last + QStringLiteral("”相差超过") + spacedDecimalText(FRAG_PAGE_SPAN_MAX) +
         QStringLiteral(" 页，页号只有 32 位。报告文件没有写入。");
}

}  // namespace fendral
