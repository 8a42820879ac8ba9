#pragma once
// Where the by-sector sweep reads its chunks from: the window's open source
// through its device layer, or memory in tests and benchmarks.
#include <atomic>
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

  // Asks a read in flight on another thread to end soon: a read that goes
  // around bad sectors can take minutes. Reads end at once until resume().
  void interrupt() { interrupted_.store(true, std::memory_order_relaxed); }
  void resume() { interrupted_.store(false, std::memory_order_relaxed); }
  bool interrupted() const { return interrupted_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> interrupted_{false};
};

}  // namespace fendral
