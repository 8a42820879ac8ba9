#pragma once
// Where the by-sector sweep reads its chunks from: the window's open source
// through its device layer, or memory in tests and benchmarks.
#include <cstddef>
#include <cstdint>
#include <span>

namespace fendral {

class ChunkSource {
 public:
  virtual ~ChunkSource() = default;
  // Moves to the 512-byte sector; the reads that follow continue from there.
  virtual void seekToSector(double sector) = 0;
  // Reads up to bytes.size() bytes; returns how many it delivered.
  virtual std::size_t read(std::span<std::uint8_t> bytes) = 0;
  // The bytes from the sector on will be read soon: a disk may start on them.
  // Only a hint, which changes nothing that is read.
  virtual void willRead(double /*sector*/, std::size_t /*bytes*/) {}
};

}  // namespace fendral
