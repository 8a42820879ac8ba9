#include "sources/careful_read.h"

#include <algorithm>
#include <vector>

#include "sources/disk_geometry.h"

namespace fendral {

namespace {

constexpr std::int64_t kSector = kSectorBytes;
// Far beyond any disk, and far from overflowing a byte offset.
constexpr std::int64_t kLongestStep = std::int64_t{1} << 52;
constexpr std::int64_t kLargestByte = std::numeric_limits<std::int64_t>::max();

std::int64_t alignDown(std::int64_t byte, std::int64_t unit) { return byte / unit * unit; }
std::int64_t sectorsUpTo(std::int64_t byte) { return (byte + kSector - 1) / kSector; }

}  // namespace

struct CarefulReader::Request {
  std::int64_t offset;
  std::int64_t end;
  std::span<std::uint8_t> bytes;
  const ReadPiece& readPiece;
  const GoOn& goOn;
  Result result{};
  std::vector<std::uint8_t> probe{};  // a block read only to learn whether it reads

  std::span<std::uint8_t> piece(std::int64_t from, std::int64_t to) {
    return bytes.subspan(static_cast<std::size_t>(from - offset), static_cast<std::size_t>(to - from));
  }
  bool mayGoOn() {
    if (!goOn || goOn()) return true;
    result.interrupted = true;
    return false;
  }
};

void CarefulReader::setBlockBytes(std::int64_t bytes) {
  block_ = std::max(kSector, alignDown(bytes, kSector));
}

bool CarefulReader::inBadArea(std::int64_t at) const {
  return areaFailures_ > 0 && at >= areaStart_ && at < areaEnd_ + kAreaGapBytes;
}

bool CarefulReader::nearUnreadable(std::int64_t from, std::int64_t to) const {
  const std::int64_t first = std::max<std::int64_t>(0, from - kCacheReachBytes) / kSector;
  if (unreadable_.holding(first)) return true;
  const std::int64_t next = unreadable_.nextStartAfter(first);
  return next >= 0 && next * kSector < to + std::min(kCacheReachBytes, kLargestByte - to);
}

std::int64_t CarefulReader::lastBlockStart() const { return alignDown(sourceEnd_ - 1, block_); }

void CarefulReader::lose(Request& request, std::int64_t from, std::int64_t to, bool tried) {
  to = std::min(to, sourceEnd_);  // nothing past the end is named
  if (to <= from) return;
  const std::int64_t first = from / kSector;
  const std::int64_t end = sectorsUpTo(to);
  if (!tried) {
    // Blocks that failed while halving back lie among the skipped ones.
    std::int64_t at = first;
    while (at < end) {
      if (const SectorRange* failed = unreadable_.holding(at)) {
        at = failed->end;
        continue;
      }
      const std::int64_t next = unreadable_.nextStartAfter(at);
      const std::int64_t stop = next < 0 ? end : std::min(end, next);
      skipped_.add(at, stop);
      at = stop;
    }
  }
  unreadable_.add(first, end);
  const std::int64_t zeroFrom = std::max(from, request.offset);
  const std::int64_t zeroTo = std::min(to, request.end);
  if (zeroFrom < zeroTo) {
    std::ranges::fill(request.piece(zeroFrom, zeroTo), std::uint8_t{0});
    request.result.damaged = true;
  }
}

std::int64_t CarefulReader::blockFailed(Request& request, std::int64_t at) {
  const std::int64_t start = alignDown(at, block_);
  const std::int64_t next = start + block_;
  lose(request, start, next, true);
  request.result.damaged = true;
  if (!(areaFailures_ > 0 && start >= areaEnd_ && start < areaEnd_ + kAreaGapBytes)) {
    areaStart_ = start;
    areaFailures_ = 0;
    step_ = kFirstSkipBytes;
    halved_ = false;
    dense_ = false;
  } else if (halved_ && !dense_) {
    // Damage goes on after the end found: its probes step from what this
    // stretch holds, not from how far the area's first probes had to go.
    dense_ = true;
    step_ = kFirstSkipBytes;
  }
  ++areaFailures_;
  areaEnd_ = next;
  if (areaFailures_ < kFailuresBeforeSkip) {
    // The blocks after a failure up to the end of its piece are read one by one.
    const bool inWindow = next >= blocksFrom_ && next < blocksUntil_;
    blocksUntil_ = std::max(inWindow ? blocksUntil_ : 0, alignDown(start, pieceBytes()) + pieceBytes());
    blocksFrom_ = next;
    return next;
  }
  return probeAhead(request, start);
}

std::int64_t CarefulReader::probeAhead(Request& request, std::int64_t lastFailed) {
  request.probe.resize(static_cast<std::size_t>(block_));
  for (;;) {
    std::int64_t at = std::min(alignDown(lastFailed + step_, block_), lastBlockStart());
    step_ = std::min(2 * step_, kLongestStep);
    if (at <= lastFailed) {
      // The area runs to the end of the source.
      lose(request, lastFailed + block_, sourceEnd_, false);
      areaEnd_ = sourceEnd_;
      return sourceEnd_;
    }
    if (!unreadable_.holding(at / kSector)) {
      if (!request.mayGoOn()) return -1;
      const PieceRead r = request.readPiece(at, request.probe, true);
      if (!r.failed && r.got == 0) {
        // The source ends before the probe: it is shorter than it said.
        sourceEnd_ = at;
        continue;
      }
      if (!r.failed) {
        const std::int64_t resume = halved_ ? at : halveBack(request, lastFailed, at);
        // Where the area went on after being halved back to once, the
        // failures lie too close to find each end: what lies before the probe is skipped.
        halved_ = true;
        lose(request, lastFailed + block_, resume, false);
        areaEnd_ = resume;
        blocksFrom_ = resume;
        blocksUntil_ = resume + kAreaGapBytes;
        return resume;
      }
      ++areaFailures_;
    }
    lose(request, at, at + block_, true);  // a block named before reads as zeros here too
    lose(request, lastFailed + block_, at, false);
    lastFailed = at;
    areaEnd_ = at + block_;
  }
}

std::int64_t CarefulReader::halveBack(Request& request, std::int64_t lo, std::int64_t hi) {
  while (hi - lo > block_) {
    const std::int64_t mid = lo + alignDown((hi - lo) / 2, block_);
    if (unreadable_.holding(mid / kSector)) {
      lo = mid;
      continue;
    }
    if (!request.mayGoOn()) return hi;
    const PieceRead r = request.readPiece(mid, request.probe, true);
    if (r.failed) {
      ++areaFailures_;
      lose(request, mid, mid + block_, true);
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return hi;
}

CarefulReader::Result CarefulReader::read(std::int64_t offset, std::span<std::uint8_t> bytes,
                                          const ReadPiece& readPiece, const GoOn& goOn) {
  // No byte offset reaches past the largest one.
  bytes = bytes.first(static_cast<std::size_t>(
      std::min<std::uint64_t>(bytes.size(), static_cast<std::uint64_t>(kLargestByte - offset))));
  Request request{offset, offset + static_cast<std::int64_t>(bytes.size()), bytes, readPiece, goOn};
  const std::int64_t end = request.end;
  const std::int64_t piece = pieceBytes();
  bool failedHere = false;  // the rest of this stretch is read around a failure
  // Bytes before this are read in pieces: a failure lies among them that no
  // piece has found yet, or one was just found.
  std::int64_t piecesUntil = 0;
  std::int64_t pos = offset;
  while (pos < end) {
    if (pos >= sourceEnd_) break;
    const std::int64_t sector = pos / kSector;
    if (const SectorRange* known = unreadable_.holding(sector)) {
      const std::int64_t to = std::min({end, known->end * kSector, sourceEnd_});
      std::ranges::fill(request.piece(pos, to), std::uint8_t{0});
      request.result.damaged = true;
      pos = to;
      continue;
    }
    const std::int64_t nextKnown = unreadable_.nextStartAfter(sector);
    std::int64_t stop = std::min(end, nextKnown >= 0 ? nextKnown * kSector : end);
    const bool blockwise = pos >= blocksFrom_ && pos < blocksUntil_;
    const bool inPieces = !blockwise && pos < piecesUntil;
    if (blockwise)
      stop = std::min(stop, alignDown(pos, block_) + block_);
    else if (inPieces)
      stop = std::min(stop, alignDown(pos, piece) + piece);

    if (!request.mayGoOn()) break;
    const bool around = failedHere || inBadArea(pos) || nearUnreadable(pos, stop);
    const PieceRead r = readPiece(pos, request.piece(pos, stop), around);
    if (!r.failed) {
      if (static_cast<std::int64_t>(r.got) < stop - pos) {
        pos += static_cast<std::int64_t>(r.got);  // the source ends here
        break;
      }
      pos = stop;
      continue;
    }
    failedHere = true;
    // The bytes before the failure were delivered; it lies in what follows.
    const std::int64_t from = std::max(pos, alignDown(pos + static_cast<std::int64_t>(r.got), block_));
    if (from >= end) {
      pos = end;
      break;
    }
    // A read through the cache fails for any bad sector of the cache's folio,
    // which may lie outside the read: only one past the cache tells the block.
    // Where the reads around go through the cache too, the block read around
    // is named: no read can tell it from its neighbours.
    const bool located = r.pastCache || around;
    if (located && alignDown(from, block_) == alignDown(stop - 1, block_)) {
      const std::int64_t resume = blockFailed(request, from);
      if (resume < 0) {
        pos = alignDown(from, block_) + block_;
        break;
      }
      pos = resume;
    } else if (blockwise || inPieces) {
      // A piece failed: its blocks one by one, then one more piece.
      blocksFrom_ = from;
      blocksUntil_ = std::min(stop, alignDown(from, piece) + piece);
      piecesUntil = blocksUntil_ + piece;
      pos = from;
    } else {
      // Somewhere after what it delivered: found piece by piece.
      piecesUntil = stop;
      pos = from;
    }
  }
  pos = std::clamp(std::min(pos, sourceEnd_), offset, end);
  request.result.delivered = static_cast<std::size_t>(pos - offset);
  return request.result;
}

}  // namespace fendral
