#include "scan/scan_boxes.h"

#include <cmath>
#include <limits>

#include "scan/page_checksum.h"
#include "sources/number_texts.h"

namespace fendral {

ScanInputs scanInputsOf(const ScanBoxes& b) {
  const auto strictOrNaN = [](const QString& text) {
    return strictNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
  };
  ScanInputs in;
  in.LookAheadPages = leadingNumber(b.LookAheadPages);
  in.MinFragSpan = leadingNumber(b.MinFragSpan);
  in.SectorAlign = leadingNumber(b.SectorAlign);
  in.MaxFileId = leadingNumber(b.MaxFileId);
  in.ScanEndSector = leadingNumber(b.ScanEndSector);
  in.DeviceSectors = leadingNumber(b.DeviceSectors);
  in.ScanStartSector = leadingNumber(b.ScanStartSector);
  in.MinPageNo = strictOrNaN(b.MinPageNo);
  in.MaxPageNo = strictOrNaN(b.MaxPageNo);
  return in;
}

QString refuseScanBoxes(const ScanBoxes& boxes) {
  const ScanInputs in = scanInputsOf(boxes);
  if (const std::string refusal = refuseScanInputs(in); !refusal.empty()) return QString::fromStdString(refusal);
  // The page test takes the limit rounded, as the plan does.
  return refuseMaxFileId(boxes.MaxFileId, std::nearbyint(in.MaxFileId), FileIdLimit::Below);
}

QString refuseScanRange(const ScanBoxes& boxes, std::optional<std::uint64_t> sourceBytes) {
  const ScanInputs in = scanInputsOf(boxes);
  // The source's size bounds the sweep; the end box was set from it.
  if (const QString refusal = refuseSourceSize(in.DeviceSectors, sourceBytes); !refusal.isEmpty()) return refusal;
  // An end sector that is empty, no number or not past the start would let the
  // sweep take no sector at all: an empty report that looks like a clean disk.
  if (boxes.ScanEndSector.trimmed().isEmpty()) return QStringLiteral("结束扇区为空，扫描未开始");
  if (!(in.ScanEndSector > in.ScanStartSector))
    return QStringLiteral("结束扇区必须大于开始扇区，扫描未开始");
  return {};
}

QString refuseSourceSize(double deviceSectors, std::optional<std::uint64_t> sourceBytes) {
  if (sourceBytes && *sourceBytes == 0) return QStringLiteral("扫描源是空的（0 字节），没有可扫描的扇区，扫描未开始");
  if (sourceBytes && *sourceBytes < SECTOR_BYTES)
    return QStringLiteral("扫描源只有 ") + decimalText(static_cast<double>(*sourceBytes)) +
           QStringLiteral(" 字节，不足一个扇区，没有可扫描的扇区，扫描未开始");
  if (!(deviceSectors > 0)) return QStringLiteral("扫描源的扇区数未知，请重新选择扫描源，扫描未开始");
  return {};
}

QString refuseMaxFileId(const QString& text, double limit, FileIdLimit rule) {
  if (text.trimmed().isEmpty()) return QStringLiteral("文件号上限为空，扫描未开始");
  if (rule == FileIdLimit::Below && !(limit > 1))
    return QStringLiteral("文件号上限必须大于 1（只取小于上限的文件号，文件号从 1 开始），扫描未开始");
  if (!(limit > 0)) return QStringLiteral("文件号上限必须大于 0，扫描未开始");
  return {};
}

}  // namespace fendral
