#pragma once
// Reads a stretch of a damaged source so that only the sectors that cannot be
// read are lost. The stretch is read in one go, as always; only when that read
// fails is the rest read around the failure: in pieces of 64 KiB, and a piece
// that fails block by block (a block: the source's smallest unit, a 512-byte
// sector or a 4 KiB one). Each read is tried once: the device has retried it
// already. A failing read of a real disk can take seconds, so when failures
// keep coming the reader probes ahead, one block at a time, in growing steps,
// and once a probe reads it halves back to where the bad area ends: a bad
// area costs a number of failed reads that grows with the log of its length,
// and what lies after it is read as usual. The blocks between the probes are
// named as never tried. A sector found unreadable is not read again: the
// chunks of a sweep overlap.
#include <algorithm>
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
  // It went past the system's cache, so that it failed only for a bad block
  // of its own, not for one elsewhere in the cache's page or folio.
  bool pastCache = false;
};

class CarefulReader {
 public:
  // around: the read is one around a failure, or inside a bad area; a source
  // read through the system's cache reads those past it, where a failure
  // costs one read of the device and not a cached page's worth of retries.
  using ReadPiece = std::function<PieceRead(std::int64_t offset, std::span<std::uint8_t> bytes, bool around)>;
  // Asked before every read; false ends the read where it stands.
  using GoOn = std::function<bool()>;

  struct Result {
    std::size_t delivered = 0;  // bytes from the start on: all, or up to where the source ends
    bool damaged = false;       // some of them lie in sectors that could not be read: they are zeros
    bool interrupted = false;   // goOn ended the read before its end
  };

  static constexpr std::int64_t kPieceBytes = 64 * 1024;
  // Failed blocks of one area before the reader probes ahead: a bad 8 KiB
  // database page, or two 4 KiB pages of the system's cache, is not yet a bad area.
  static constexpr int kFailuresBeforeSkip = 32;
  // Failures closer together than this belong to one bad area.
  static constexpr std::int64_t kAreaGapBytes = 64 * 1024;
  static constexpr std::int64_t kFirstSkipBytes = 64 * 1024;

  // The source's size in bytes, where known: nothing past it is read or named.
  void setSourceBytes(std::int64_t bytes) { sourceEnd_ = bytes; }
  // The smallest unit the source reads, a multiple of 512 (512 by default).
  void setBlockBytes(std::int64_t bytes);
  std::int64_t blockBytes() const { return block_; }

  // Reads bytes.size() bytes from byte `offset` of the source on through readPiece.
  Result read(std::int64_t offset, std::span<std::uint8_t> bytes, const ReadPiece& readPiece, const GoOn& goOn = {});

  // Every sector found unreadable or skipped so far.
  const UnreadableSectors& unreadable() const { return unreadable_; }
  // Those of them that were never tried: they lie between the probes in a bad area.
  const UnreadableSectors& skipped() const { return skipped_; }
  // A bad area is being read at byte `at`, or ends less than kAreaGapBytes before it.
  bool inBadArea(std::int64_t at) const;
  // A sector found unreadable lies in bytes [from, to) or within
  // kCacheReachBytes of them: a read through the system's cache there may
  // touch its folio and fail.
  bool nearUnreadable(std::int64_t from, std::int64_t to) const;
  static constexpr std::int64_t kCacheReachBytes = 2 * 1024 * 1024;

 private:
  struct Request;
  // The block from byte `at` on failed; returns where reading goes on.
  std::int64_t blockFailed(Request& request, std::int64_t at);
  // Probes ahead of the failed block at `lastFailed` until a probe reads;
  // returns where reading goes on, -1 when goOn ended it.
  std::int64_t probeAhead(Request& request, std::int64_t lastFailed);
  // The first block from which the source reads between the failed block at
  // lo and the block at hi, which reads.
  std::int64_t halveBack(Request& request, std::int64_t lo, std::int64_t hi);
  // Bytes [from, to) failed, or were skipped; both are scanned as zeros.
  void lose(Request& request, std::int64_t from, std::int64_t to, bool tried);
  std::int64_t lastBlockStart() const;
  std::int64_t pieceBytes() const { return std::max(kPieceBytes, block_); }

  UnreadableSectors unreadable_;
  UnreadableSectors skipped_;
  std::int64_t block_ = 512;
  std::int64_t sourceEnd_ = std::numeric_limits<std::int64_t>::max();
  // The bad area being read: its start, the byte after its last lost block,
  // its failed blocks, the next probe's step, whether its end was halved
  // back to once already, and whether damage went on after that.
  std::int64_t areaStart_ = 0;
  std::int64_t areaEnd_ = 0;
  int areaFailures_ = 0;
  std::int64_t step_ = kFirstSkipBytes;
  bool halved_ = false;
  bool dense_ = false;  // damage went on after the end was found
  // Bytes [blocksFrom_, blocksUntil_) are read block by block: near a failure.
  std::int64_t blocksFrom_ = 0;
  std::int64_t blocksUntil_ = 0;
};

}  // namespace fendral
