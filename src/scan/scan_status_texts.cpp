/*
 * Builds the Chinese status-box messages of the scans and the older listers from counts, sectors
 * and error texts, formatting numbers through decimalText and spacedDecimalText.
 * unreadableSectorsText builds on unreadableRangesText for both the failed and the skipped
 * sectors.
 */
#include "scan/scan_status_texts.h"

#include <QStringList>

#include "sources/number_texts.h"

namespace fendral {

QString sourceNotOpenedText(const QString& reason) {
  return QStringLiteral("无法打开扫描源：") + reason + QStringLiteral("，扫描未开始");
}

QString sourceEndsText(const QString& source, double sector, double endSector) {
  return QStringLiteral("扫描已结束：") + source + QStringLiteral("：源在第") + spacedDecimalText(sector) +
         QStringLiteral(" 扇区处结束，早于结束扇区") + spacedDecimalText(endSector) +
         QStringLiteral("，其后的扇区不存在，没有扫描。");
}

QString startBeyondSourceText(const QString& source, double sectors, double startSector) {
  return QStringLiteral("扫描已结束：") + source + QStringLiteral("：源在第") + spacedDecimalText(sectors) +
         QStringLiteral(" 扇区处结束，开始扇区") + spacedDecimalText(startSector) +
         QStringLiteral(" 已在源的末尾之后，没有扫描任何扇区。");
}

QString faultyChunksText(int chunks, const QString& firstError) {
  return QStringLiteral("扫描已结束，但有") + spacedDecimalText(chunks) +
         QStringLiteral(" 个数据块读取不完整或读取失败，未读到的扇区没有扫描。") + QStringLiteral("第一个错误：") +
         firstError;
}

QString unreadableRangesText(const UnreadableSectors& sectors) {
  // Enough ranges to find the bad stretches on the disk, not so many that the status box drowns.
  constexpr std::size_t kRangesNamed = 10;
  const auto& ranges = sectors.ranges();
  QStringList named;
  // Names at most the first ten ranges, in the order UnreadableSectors holds them.
  for (std::size_t k = 0; k < ranges.size() && k < kRangesNamed; ++k) {
    const SectorRange& r = ranges[k];
    QString range = QStringLiteral("扇区 ") + decimalText(static_cast<double>(r.first));
    // Ranges are half-open: first 100 with end 104 is named 100–103, while a one-sector range
    // shows only its first sector.
    if (r.end - r.first > 1) range += QStringLiteral("–") + decimalText(static_cast<double>(r.end - 1));
    named << range;
  }
  QString text = named.join(QStringLiteral("、"));
  // When some ranges are left unnamed, the total count of ranges follows the list, not the count
  // of those left out.
  if (ranges.size() > kRangesNamed)
    text += QStringLiteral("等") + spacedDecimalText(static_cast<double>(ranges.size())) + QStringLiteral(" 处");
  return text;
}

QString unreadableSectorsText(const UnreadableSectors& sectors, const QString& firstError,
                              const UnreadableSectors& skipped) {
  QString text = QStringLiteral("扫描已结束，但有") + spacedDecimalText(static_cast<double>(sectors.sectors())) +
                 QStringLiteral(" 个扇区无法读取，这些扇区按 0 扫描：") + unreadableRangesText(sectors);
  // A bad area is probed, not read sector by sector: what lay between the probes may yet read.
  if (!skipped.empty())
    text += QStringLiteral("。其中") + spacedDecimalText(static_cast<double>(skipped.sectors())) +
            QStringLiteral(" 个扇区位于坏区中，没有尝试读取：") + unreadableRangesText(skipped);
  return text + QStringLiteral("。第一个错误：") + firstError;
}

QString sweepMemoryText(std::int64_t chunkBytes, double stoppedAt, bool byLookAhead) {
  // Rounds up to whole MiB: 1,048,577 bytes shows 2 MiB, while exactly 1,048,576 shows 1.
  const auto mebibytes = static_cast<double>((chunkBytes + (std::int64_t{1} << 20) - 1) >> 20);
  QString text = QStringLiteral("内存不足：扫描的数据块（每块") + spacedDecimalText(mebibytes) +
                 QStringLiteral(" MiB）所需的内存无法分配，");
  // A negative stoppedAt means no chunk was swept, so the text says the scan did not start instead
  // of naming a sector.
  text += stoppedAt < 0 ? QStringLiteral("没有扫描任何扇区，扫描未开始")
                        : QStringLiteral("扫描在第") + spacedDecimalText(stoppedAt) +
                              QStringLiteral(" 扇区处停止，其后的扇区没有扫描");
  // Added only when the look-ahead box sizes the chunk, where a smaller value means less memory.
  if (byLookAhead) text += QStringLiteral("。跨度越小，数据块越小");
  return text;
}

QString sourceSizeUnknownText() {
  return QStringLiteral("扫描源的大小未知：卷的大小查询失败，或没有选择映像文件，扫描未开始");
}

QString failedProbesText(std::int64_t probes, const QString& firstError) {
  return QStringLiteral("扫描已结束，但有") + spacedDecimalText(static_cast<double>(probes)) +
         QStringLiteral(" 个探测位置读取失败，未读到的字节按 0 检查。") + QStringLiteral("第一个错误：") + firstError;
}

QString listerMemoryText() {
  return QStringLiteral("内存不足：页记录所需的内存无法分配，扫描已停止，没有列出任何页");
}

// Names both the last entry index that fit and the sector where the scan stopped.
QString runEntriesFullText(std::int64_t lastIndex, double sector) {
  return QStringLiteral("页记录已满（最多到第") + spacedDecimalText(static_cast<double>(lastIndex)) +
         QStringLiteral(" 项），扫描在第") + spacedDecimalText(sector) +
         QStringLiteral(" 扇区处停止，只列出此前找到的页");
}

}  // namespace fendral
