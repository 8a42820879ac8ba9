/*
 * Checks the scan's numeric inputs and turns them into a plan. refuseScanInputs tests them in a
 * fixed order and returns the first refusal it meets. planScan throws on any refusal; otherwise it
 * rounds the 32-bit values and derives the chunk count and span. The plan's members map chunk
 * numbers to source sectors and read sizes, and sweepProgress with shownPercent turns a chunk
 * number into the bar value and its label.
 */
#include "scan/scan_inputs.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "scan/page_checksum.h"
#include "sources/number_texts.h"

namespace fendral {

namespace {

// Rounds in the current rounding mode (halves to even by default), so 2147483647.4 passes and
// 2147483647.6 does not; NaN and infinities fail.
bool isWholeNumber32(double value) {
  if (!std::isfinite(value)) return false;
  const double whole = std::nearbyint(value);
  return whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max();
}

std::int32_t wholeNumber32(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

std::string wholeNumberRefusal(const char* box) {
  return std::string(box) + "必须是 -2147483648 到 2147483647 之间的数，扫描未开始";
}

// Counts the chunks of 32,768 sectors up to and including the one that holds sector sweepLimit:
// 65,535 gives 2, and 65,536 gives 3.
std::int64_t chunkCountOf(double sweepLimit) {
  return static_cast<std::int64_t>(std::floor(sweepLimit / SCAN_CHUNK_SECTORS)) + 1;
}

}  // namespace

const char* refuseStartSector(double start) {
  if (!(start >= 0)) return kNegativeStart;
  if (start != std::floor(start)) return kFractionalStart;
  return nullptr;
}

std::string refuseScanInputs(const ScanInputs& in) {
  const double lookAhead = in.LookAheadPages;
  // NaN fails the range test, and a fraction fails the floor test.
  if (!(lookAhead >= MIN_LOOK_AHEAD_PAGES && lookAhead <= MAX_LOOK_AHEAD_PAGES) || lookAhead != std::floor(lookAhead))
    return "跨度必须是 100 到 260095 之间的整数，扫描未开始";
  if (!isWholeNumber32(in.MinFragSpan)) return wholeNumberRefusal("小碎片");
  if (!isWholeNumber32(in.SectorAlign)) return wholeNumberRefusal("cu");
  if (!isWholeNumber32(in.MaxFileId)) return wholeNumberRefusal("文件号上限");
  if (std::isnan(in.MinPageNo)) return "“大于”后的页号不是数字，扫描未开始";
  if (std::isnan(in.MaxPageNo)) return "“小于”后的页号不是数字，扫描未开始";
  if (const char* refusal = refuseStartSector(in.ScanStartSector)) return refusal;
  if (!std::isfinite(in.ScanEndSector) || !std::isfinite(in.DeviceSectors) || !(in.ScanStartSector < kExactSectors))
    return kSectorsOutOfRange;
  const double sweepLimit = std::fmin(in.ScanEndSector, in.DeviceSectors);
  if (std::fabs(sweepLimit) >= kExactSectors) return kSectorsOutOfRange;
  // End of the last chunk's examined span. The sweep reads chunks up to ChunkCount + 1, each
  // starting 32,768 sectors after the one before and examining the look-ahead beyond it, so every
  // sector number it forms must stay exact.
  const double sweepEnd = in.ScanStartSector + static_cast<double>(chunkCountOf(sweepLimit) + 2) * SCAN_CHUNK_SECTORS +
                          SECTORS_PER_PAGE * lookAhead;
  if (sweepEnd >= kExactSectors) return kSectorsOutOfRange;
  return {};
}

ScanPlan planScan(const ScanInputs& in) {
  // The passes look up to 16 x LookAheadPages sectors ahead: never plan a sweep
  // whose chunk arrays would be too short for that.
  if (const std::string refusal = refuseScanInputs(in); !refusal.empty()) throw std::invalid_argument(refusal);
  ScanPlan p;
  p.LookAheadPages = static_cast<std::int32_t>(in.LookAheadPages);
  p.MinFragSpan = wholeNumber32(in.MinFragSpan);
  p.SectorAlign = wholeNumber32(in.SectorAlign);
  p.MaxFileId = wholeNumber32(in.MaxFileId);
  p.ScanEndSector = in.ScanEndSector;
  p.DeviceSectors = in.DeviceSectors;
  p.ScanStartSector = in.ScanStartSector;
  p.MinPageNo = in.MinPageNo;
  p.MaxPageNo = in.MaxPageNo;
  p.SweepLimit = in.ScanEndSector <= in.DeviceSectors ? in.ScanEndSector : in.DeviceSectors;
  p.ChunkCount = chunkCountOf(p.SweepLimit);
  p.ChunkSpan = SECTORS_PER_PAGE * p.LookAheadPages + SCAN_CHUNK_SECTORS;
  return p;
}

std::int64_t ScanPlan::chunkReadBytes() const {
  return (static_cast<std::int64_t>(ChunkSpan) + CHUNK_READ_MARGIN) * SECTOR_BYTES;
}

double ScanPlan::absoluteSector(std::int64_t offset) const { return ScanStartSector + static_cast<double>(offset); }

double ScanPlan::chunkStartSector(std::int64_t c) const { return absoluteSector(c * SCAN_CHUNK_SECTORS); }

SweepProgress sweepProgress(std::int64_t c, std::int64_t chunkCount) {
  SweepProgress progress;
  // Chunk ChunkCount + 1 gets no update, so the bar stays at 1 from chunk ChunkCount on.
  if (chunkCount == 0 || c > chunkCount) return progress;
  progress.update = true;
  progress.barValue = static_cast<float>(static_cast<double>(c) / static_cast<double>(chunkCount));
  if (const auto percent = shownPercent(progress.barValue)) {
    progress.showPercent = true;
    progress.percent = static_cast<std::int32_t>(*percent);
  }
  return progress;
}

std::optional<double> shownPercent(float barValue) {
  // Example: 0.5 gives 5,000, then 50, shown as 49. A value of 1 gives 99. A value of 0.015 gives
  // 1.5, truncated to 1, so nothing is shown.
  const float scaled = barValue * 10'000.0f;
  const double p = std::trunc(roundHalfEven(scaled) / 100);
  if (!(p > 1)) return std::nullopt;
  return p - 1;
}

}  // namespace fendral
