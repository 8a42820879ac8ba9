/*
 * Allocates a chunk buffer rounded up to whole 2 MiB units and aligned to one, admits the rounded
 * size before allocating, and frees the buffer with the same alignment.
 */
#include "scan/chunk_buffer.h"

#include <cstring>
#include <new>

#include "sources/sized_memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace fendral {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A 3 MiB request rounds to 4 MiB, while exactly 2 MiB stays 2 MiB.
std::size_t roundUp(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

std::uint8_t* allocate(std::size_t bytes) {
  // A zero-byte request still takes one 2 MiB unit, because it is rounded up from 1.
  const std::size_t rounded = roundUp(bytes == 0 ? 1 : bytes);
  admitSizedMemory(SizedMemory::Chunk, rounded);
  auto* p = static_cast<std::uint8_t*>(::operator new(rounded, std::align_val_t{kHugePage}));
#if defined(MADV_HUGEPAGE)
  // Only a hint: without huge pages the sweep is the same, a little slower.
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  // The whole rounded block is zeroed, but size_ keeps the requested size, so bytes() never shows
  // the padding.
  std::memset(p, 0, rounded);
  return p;
}

}  // namespace

ChunkBuffer::ChunkBuffer(std::size_t bytes) : data_(allocate(bytes)), size_(bytes) {}

// Deletes with the same 2 MiB alignment that allocate passed to operator new, so the two calls
// pair.
void ChunkBuffer::Free::operator()(std::uint8_t* p) const { ::operator delete(p, std::align_val_t{kHugePage}); }

}  // namespace fendral
