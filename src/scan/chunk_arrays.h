#pragma once
// The per-sector results of one chunk: which chunk-relative sector index holds
// the start of a page, its page number, its confidence and its header fields.
// Made once per scan and refilled by pass 1 for every chunk. Pass 1 takes from
// the chunk's bytes all that passes 2 and 3 need of them, so that these never
// touch the bytes: the chunk's buffer is free for the next read while they run.
#include <cstdint>
#include <vector>

#include "scan/page_header.h"

namespace fendral {

// Indices handled together between two yields of passes 2 and 3: one page's
// worth, so that a run visits exactly one index of each block.
inline constexpr std::int32_t kIndexBlock = 16;

// Does one of the kIndexBlock entries of PageNo from `first` on hold a page?
// Every bit is set only in -1; written without an early exit so that it
// compiles to a few vector instructions.
inline bool anyPageInBlock(const std::int32_t* first) {
  std::int32_t all = -1;
  for (std::int32_t k = 0; k < kIndexBlock; ++k) all &= first[k];
  return all != -1;
}

// What passes 2 and 3 read of the bytes of a page that pass 1 found.
struct PageFields {
  std::int32_t objectId = 0;
  std::int32_t prevPage = 0;
  std::int32_t nextPage = 0;
  std::uint8_t fileId = 0;
  // For a page at one of the chunk's own sectors: what confirms it, if anything.
  enum class Check : std::uint8_t { BySequence, NotQuiet, ChecksumRight, ChecksumWrong } check = Check::BySequence;
};

class ChunkArrays {
 public:
  // Throws std::bad_alloc when the arrays cannot be had: the look-ahead box sizes them.
  explicit ChunkArrays(std::int32_t chunkSpan);

  std::int32_t span() const { return static_cast<std::int32_t>(pageNo.size()); }
  bool hasPage(std::int32_t i) const { return pageNo[i] != -1; }

  // The arrays as the scan names them: -1 where no page starts at index i.
  std::int32_t PageNo(std::int32_t i) const { return pageNo[i]; }
  std::int32_t PageObjectId(std::int32_t i) const { return hasPage(i) ? objectIdAt(i) : -1; }
  std::int32_t PageFileId(std::int32_t i) const { return hasPage(i) ? fileIdAt(i) : -1; }
  std::int32_t PrevPageNo(std::int32_t i) const { return hasPage(i) ? prevPageAt(i) : -1; }
  std::int32_t NextPageNo(std::int32_t i) const { return hasPage(i) ? nextPageAt(i) : -1; }
  std::int32_t PageConfidence(std::int32_t i) const { return hasPage(i) ? confidence[i] : -1; }
  double PageStartSector(std::int32_t i) const;

  // Header fields of the page at i, for an index that holds one.
  std::int32_t objectIdAt(std::int32_t i) const { return fields[i].objectId; }
  std::int32_t fileIdAt(std::int32_t i) const { return fields[i].fileId; }
  std::int32_t prevPageAt(std::int32_t i) const { return fields[i].prevPage; }
  std::int32_t nextPageAt(std::int32_t i) const { return fields[i].nextPage; }

  // Sectors from ScanStartSector to index 0, and ScanStartSector itself.
  std::int64_t chunkOffset = 0;
  double scanStartSector = 0;
  // Pass 1 writes every entry; -1 where no page starts.
  std::vector<std::int32_t> pageNo;
  // Pass 1 writes the entries of the pages it finds.
  std::vector<PageFields> fields;
  // Pass 2 writes the entries of the pages at indices 0 to 32,767.
  std::vector<std::int8_t> confidence;
};

}  // namespace fendral
