#pragma once
// Where the chunks of a sweep lie on its source, as the chunk reader reads
// them: the by-sector sweep and the cluster sweep read alike but for these.
#include <cstddef>
#include <cstdint>

namespace fendral {

// The read of one chunk into its buffer.
struct ChunkRead {
  double sector = 0;  // the chunk's first sector
  // Bytes of the buffer the sweep looks at: read from there when `read`; the
  // ones not delivered are zeroed when `zeroShort`.
  std::size_t bytes = 0;
  bool read = true;
  bool zeroShort = false;
  // Leading bytes of the buffer that are the trailing bytes of the chunk
  // before, moved over instead of read again when that chunk was read whole
  // (and this one needs more than them); 0: none.
  std::size_t carryBytes = 0;
  std::int32_t carriedSectors = 0;  // what the chunk reports carried then
  // After a chunk read whole, the read goes on from where that one ended,
  // without a seek; a seek only for the first chunk of a sequence and after
  // a read short. False: a seek before every read.
  bool goesOn = false;
};

class ChunkGeometry {
 public:
  virtual ~ChunkGeometry() = default;
  virtual std::size_t bufferBytes() const = 0;
  virtual std::int64_t lastChunk() const = 0;
  virtual ChunkRead chunk(std::int64_t k) const = 0;
};

}  // namespace fendral
