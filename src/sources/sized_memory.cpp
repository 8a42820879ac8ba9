#include "sources/sized_memory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <new>

namespace fendral {

namespace {

// One per use; the chunk's is read on the sweep's reader thread.
std::array<std::atomic<std::size_t>, 4> limits{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};

std::atomic<std::size_t>& limitOf(SizedMemory use) { return limits[static_cast<std::size_t>(use)]; }

}  // namespace

void admitSizedMemory(SizedMemory use, std::size_t bytes) {
  if (bytes > limitOf(use).load(std::memory_order_relaxed)) throw std::bad_alloc();
}

void limitSizedMemoryForTests(SizedMemory use, std::size_t bytes) {
  limitOf(use).store(bytes, std::memory_order_relaxed);
}

}  // namespace fendral
