#pragma once
// The inputs of a by-sector scan, already taken from their boxes as numbers,
// the check that refuses inputs the sweep cannot use, and the chunk geometry
// derived from them.
#include <cstdint>
#include <optional>
#include <string>

namespace fendral {

inline constexpr std::int32_t SCAN_CHUNK_SECTORS = 32'768;
// A chunk is read with this many sectors beyond the ones pass 1 examines.
inline constexpr std::int32_t CHUNK_READ_MARGIN = 10;
inline constexpr std::int32_t MIN_LOOK_AHEAD_PAGES = 100;
// Keeps the read length of a chunk below 2^31 bytes.
inline constexpr std::int32_t MAX_LOOK_AHEAD_PAGES = 260'095;

// Sector numbers stay exact doubles below 2^53.
inline constexpr double kExactSectors = 9'007'199'254'740'992.0;
inline constexpr const char* kSectorsOutOfRange = "扇区数超出范围，扫描未开始";
inline constexpr const char* kNegativeStart = "开始扇区不能是负数，扫描未开始";
inline constexpr const char* kFractionalStart = "开始扇区必须是整数，扫描未开始";

// The refusal of a start sector (Text11) that no sweep or lister can name its
// sectors by; null when it can. A negative start would be read from other
// sectors than the ones it names; a start with a fraction is read from a whole
// sector while the rows count from the fraction.
const char* refuseStartSector(double start);

// Each value is the number its box gives: MinFragSpan, SectorAlign and MaxFileId
// may be passed before or after rounding (they are rounded, halves to even);
// MinPageNo and MaxPageNo are NaN when their box holds no number.
struct ScanInputs {
  double LookAheadPages = 100;
  double MinFragSpan = -1;
  double SectorAlign = 0;
  double MaxFileId = 10;
  double ScanEndSector = 0;
  double DeviceSectors = 0;
  double ScanStartSector = 0;
  double MinPageNo = 0;
  double MaxPageNo = 261'353'470;
};

// The text for the status box when the sweep cannot run with these inputs
// (UTF-8); empty when it can.
std::string refuseScanInputs(const ScanInputs& inputs);

// The converted inputs and the chunk geometry of one scan.
struct ScanPlan {
  std::int32_t LookAheadPages = 0;
  std::int32_t MinFragSpan = 0;
  std::int32_t SectorAlign = 0;
  std::int32_t MaxFileId = 0;
  double ScanEndSector = 0;
  double DeviceSectors = 0;
  double ScanStartSector = 0;
  double MinPageNo = 0;
  double MaxPageNo = 0;

  double SweepLimit = 0;
  // The sweep reads the chunks 0 to ChunkCount + 1.
  std::int64_t ChunkCount = 0;
  // Sectors of a chunk that pass 1 examines: its own 32,768 and the look-ahead.
  std::int32_t ChunkSpan = 0;

  std::int64_t lastChunk() const { return ChunkCount + 1; }
  std::int64_t chunkReadBytes() const;
  // Sector of the source at `offset` sectors from ScanStartSector.
  double absoluteSector(std::int64_t offset) const;
  double chunkStartSector(std::int64_t c) const;
};

// Throws std::invalid_argument for inputs that refuseScanInputs refuses.
ScanPlan planScan(const ScanInputs& inputs);

// What the progress bar and its label show before chunk c is read.
struct SweepProgress {
  bool update = false;  // false: leave bar and label as they are
  float barValue = 0;   // 0 to 1
  bool showPercent = false;
  std::int32_t percent = 0;  // the label's number, 1 to 99
};
SweepProgress sweepProgress(std::int64_t c, std::int64_t chunkCount);

// The label's number for a bar value: p - 1, where p is the bar value x 10,000
// (in single precision) rounded half to even, divided by 100 and truncated;
// nothing when p is at most 1, and the label keeps its text.
std::optional<double> shownPercent(float barValue);

}  // namespace fendral
