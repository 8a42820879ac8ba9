#include "scan/chunk_arrays.h"

namespace fendral {

ChunkArrays::ChunkArrays(std::int32_t chunkSpan) : pageNo(chunkSpan, -1), fields(chunkSpan), confidence(chunkSpan, -1) {}

double ChunkArrays::PageStartSector(std::int32_t i) const {
  return hasPage(i) ? scanStartSector + static_cast<double>(chunkOffset + i) : -1;
}

}  // namespace fendral
