#pragma once
// Reads a stretch of a damaged source so that only the sectors that cannot be
// read are lost. The stretch is read in one go, as always; only when that read
// fails is the rest read again: in pieces of 64 KiB, and a piece that fails
// sector by sector. Each read is tried once: the device has retried it
// already. A failing read of a real disk can take seconds, so when reads keep
// failing one after another the reader skips ahead in growing steps, as
// imaging tools do, and names what it skipped as not read. A sector found
// unreadable is not read again: the chunks of a sweep overlap.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

#include "sources/unreadable_sectors.h"

namespace fendral {

struct PieceRead {
  std::size_t got = 0;  // bytes delivered from the start of the piece
  bool failed = false;  // the read stopped on an error; otherwise fewer bytes mean the source ends
};

class CarefulReader {
 public:
  using ReadPiece = std::function<PieceRead(std::int64_t offset, std::span<std::uint8_t> bytes)>;
  // Asked before every read of a piece or a sector; false ends the read where it stands.
  using GoOn = std::function<bool()>;

  struct Result {
    std::size_t delivered = 0;  // bytes from the start on: all, or up to where the source ends
    bool damaged = false;       // some of them lie in sectors that could not be read: they are zeros
    bool interrupted = false;   // goOn ended the read before its end
  };

  static constexpr std::int64_t kPieceBytes = 64 * 1024;
  // Sectors that fail one after another before the reader skips: a bad 8 KiB
  // database page, two 4 KiB pages of the system's cache, is not yet a bad area.
  static constexpr int kFailuresBeforeSkip = 32;
  static constexpr std::int64_t kFirstSkipBytes = 64 * 1024;
  static constexpr std::int64_t kLongestSkipBytes = std::int64_t{1} << 30;

  // The source's size in bytes, where known: no skip runs past it.
  void setSourceBytes(std::int64_t bytes) { sourceEnd_ = bytes; }

  // Reads bytes.size() bytes from byte `offset` of the source on through readPiece.
  Result read(std::int64_t offset, std::span<std::uint8_t> bytes, const ReadPiece& readPiece, const GoOn& goOn = {});

  // Every sector found unreadable or skipped so far.
  const UnreadableSectors& unreadable() const { return unreadable_; }

 private:
  // The sector from byte `at` on could not be read. Failures count as in a
  // row only where each sector follows the last one lost or skipped.
  void failed(std::int64_t at);
  void succeeded();
  // Nothing known to be unreadable, nor a skip, lies in bytes [from, to).
  bool unknownGround(std::int64_t from, std::int64_t to) const;

  UnreadableSectors unreadable_;
  int failuresInRow_ = 0;
  std::int64_t nextSkipBytes_ = kFirstSkipBytes;
  std::int64_t runEnd_ = -1;   // the byte after the last sector lost or skipped in a row
  std::int64_t skipFrom_ = 0;  // bytes [skipFrom_, skipUntil_) are not read
  std::int64_t skipUntil_ = 0;
  std::int64_t sourceEnd_ = std::numeric_limits<std::int64_t>::max();
};

}  // namespace fendral
