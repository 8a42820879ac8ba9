#pragma once
// The bytes of one chunk, allocated once per scan. Aligned to 2 MiB and, where
// the system offers it, backed by huge pages: pass 1 touches every sector of a
// chunk, 17 MiB apart from the cache, and with 4 KiB pages that costs one
// address translation miss per 8 sectors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace fendral {

class ChunkBuffer {
 public:
  // `bytes` bytes, all zero. Throws std::bad_alloc when they cannot be had.
  explicit ChunkBuffer(std::size_t bytes);
  std::span<std::uint8_t> bytes() const { return {data_.get(), size_}; }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t, Free> data_;
  std::size_t size_;
};

}  // namespace fendral
