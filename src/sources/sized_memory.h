#pragma once
// Memory whose size a box or a table decides (a chunk with the look-ahead the
// user typed, a report of every row of the table) can be more than the system
// gives. Such an allocation fails with std::bad_alloc, which the window turns
// into a text, and the window stays usable. Each of them is announced here
// first, so that tests can refuse it as a memory limit would, without taking
// the memory.
#include <cstddef>

namespace fendral {

enum class SizedMemory {
  Chunk,        // a sweep's chunk buffer; the by-sector look-ahead box sizes it
  ChunkArrays,  // the by-sector sweep's results per sector of a chunk, the same
  ReportText,   // the files of a report or a list save, built whole: one line per row
  ListerRuns,   // an older lister's run entries: the pages it finds
};

// Throws std::bad_alloc when a test refuses `bytes` of `use`.
void admitSizedMemory(SizedMemory use, std::size_t bytes);

// Tests: allocations of `use` of more than `bytes` fail; SIZE_MAX admits them all again.
void limitSizedMemoryForTests(SizedMemory use, std::size_t bytes);

}  // namespace fendral
