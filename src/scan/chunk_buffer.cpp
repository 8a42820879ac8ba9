#include "scan/chunk_buffer.h"

#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace fendral {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

#if defined(__linux__)

// A mapping of its own rather than the heap's: where the allocator hands out
// memory it had before, or memory that is not aligned for huge pages, the
// first touch of a chunk faults in 4 KiB pages one by one, which took some
// 80 ms for two chunks.
std::unique_ptr<std::uint8_t, ChunkBuffer::Free> ChunkBuffer::allocate(std::size_t bytes) {
  const std::size_t rounded = roundUp(bytes == 0 ? 1 : bytes);
  void* mapped = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<std::uint8_t*>(mapped);
  auto* aligned = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) &
                                                  ~(std::uintptr_t{kHugePage} - 1));
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  if (aligned + rounded < start + rounded + kHugePage)
    munmap(aligned + rounded, static_cast<std::size_t>(start + rounded + kHugePage - (aligned + rounded)));
  // Only a hint: without huge pages the sweep is the same, a little slower.
  madvise(aligned, rounded, MADV_HUGEPAGE);
  // Zero already; written now so that the pages are there before the first read.
  std::memset(aligned, 0, rounded);
  return {aligned, Free{rounded}};
}

void ChunkBuffer::Free::operator()(std::uint8_t* p) const { munmap(p, mapped); }

#else

std::unique_ptr<std::uint8_t, ChunkBuffer::Free> ChunkBuffer::allocate(std::size_t bytes) {
  const std::size_t rounded = roundUp(bytes == 0 ? 1 : bytes);
  auto* p = static_cast<std::uint8_t*>(::operator new(rounded, std::align_val_t{kHugePage}));
  std::memset(p, 0, rounded);
  return {p, Free{rounded}};
}

void ChunkBuffer::Free::operator()(std::uint8_t* p) const { ::operator delete(p, std::align_val_t{kHugePage}); }

#endif

ChunkBuffer::ChunkBuffer(std::size_t bytes) : data_(allocate(bytes)), size_(bytes) {}

}  // namespace fendral
