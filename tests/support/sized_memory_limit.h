#pragma once
// Refuses the allocations of one use above a size, as a memory limit would,
// without taking the memory, for the life of the object (sources/sized_memory.h).
#include <cstddef>
#include <cstdint>

#include "sources/sized_memory.h"

namespace fendral::test {

class SizedMemoryLimit {
 public:
  SizedMemoryLimit(SizedMemory use, std::size_t bytes) : use_(use) { limitSizedMemoryForTests(use, bytes); }
  ~SizedMemoryLimit() { limitSizedMemoryForTests(use_, SIZE_MAX); }
  SizedMemoryLimit(const SizedMemoryLimit&) = delete;
  SizedMemoryLimit& operator=(const SizedMemoryLimit&) = delete;

 private:
  SizedMemory use_;
};

}  // namespace fendral::test
