/*
 * Sizes the per-chunk page arrays, admitting their memory before any vector is made, and derives a
 * page's start sector from the chunk's position.
 */
#include "scan/chunk_arrays.h"

#include <algorithm>
#include <cstddef>

#include "sources/sized_memory.h"

namespace fendral {

namespace {

// A negative span counts as 0 entries; each entry admits one page number, one PageFields and one
// confidence byte.
std::size_t admitted(std::int32_t chunkSpan) {
  const auto entries = static_cast<std::size_t>(std::max(chunkSpan, 0));
  admitSizedMemory(SizedMemory::ChunkArrays,
                   entries * (sizeof(std::int32_t) + sizeof(PageFields) + sizeof(std::int8_t)));
  return entries;
}

}  // namespace

ChunkArrays::ChunkArrays(std::int32_t chunkSpan)
    : pageNo(admitted(chunkSpan), -1), fields(pageNo.size()), confidence(pageNo.size(), -1) {}

double ChunkArrays::PageStartSector(std::int32_t i) const {
  // With a start of 1000, an offset of 64 and index 5, the result is sector 1069; an index without
  // a page gives -1.
  return hasPage(i) ? scanStartSector + static_cast<double>(chunkOffset + i) : -1;
}

}  // namespace fendral
