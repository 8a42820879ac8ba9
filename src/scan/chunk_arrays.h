#pragma once
// The per-sector results of one chunk: which chunk-relative sector index holds
// the start of a page, its header fields and its confidence. Made once per scan
// and refilled by pass 1 for every chunk.
#include <cstdint>
#include <vector>

namespace fendral {

// Header fields of the page at one index; meaningful only where a page starts.
struct PageFields {
  std::int32_t objectId;
  std::int32_t prevPageNo;
  std::int32_t nextPageNo;
  std::uint8_t fileId;
  std::int8_t confidence;
};

class ChunkArrays {
 public:
  explicit ChunkArrays(std::int32_t chunkSpan);

  std::int32_t span() const { return static_cast<std::int32_t>(pageNo.size()); }

  // The arrays as the scan names them: -1 where no page starts at index i.
  std::int32_t PageNo(std::int32_t i) const { return pageNo[i]; }
  std::int32_t PageObjectId(std::int32_t i) const { return hasPage(i) ? fields[i].objectId : -1; }
  std::int32_t PageFileId(std::int32_t i) const { return hasPage(i) ? fields[i].fileId : -1; }
  std::int32_t PrevPageNo(std::int32_t i) const { return hasPage(i) ? fields[i].prevPageNo : -1; }
  std::int32_t NextPageNo(std::int32_t i) const { return hasPage(i) ? fields[i].nextPageNo : -1; }
  std::int32_t PageConfidence(std::int32_t i) const { return hasPage(i) ? fields[i].confidence : -1; }
  double PageStartSector(std::int32_t i) const;

  bool hasPage(std::int32_t i) const { return pageNo[i] != -1; }

  // Sectors from ScanStartSector to index 0, and ScanStartSector itself.
  std::int64_t chunkOffset = 0;
  double scanStartSector = 0;
  // Pass 1 writes every entry of pageNo; the other arrays only where a page starts.
  std::vector<std::int32_t> pageNo;
  std::vector<PageFields> fields;
};

}  // namespace fendral
