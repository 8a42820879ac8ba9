#include "scan/scan_status_texts.h"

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

QString faultyChunksText(int chunks, const QString& firstError) {
  return QStringLiteral("扫描已结束，但有") + spacedDecimalText(chunks) +
         QStringLiteral(" 个数据块读取不完整或读取失败，未读到的扇区没有扫描。") + QStringLiteral("第一个错误：") +
         firstError;
}

}  // namespace fendral
