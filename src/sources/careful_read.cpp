#include "sources/careful_read.h"

#include <algorithm>

#include "sources/disk_geometry.h"

namespace fendral {

namespace {

constexpr std::int64_t kSector = kSectorBytes;

std::int64_t alignDown(std::int64_t byte, std::int64_t unit) { return byte / unit * unit; }
std::int64_t sectorsUpTo(std::int64_t byte) { return (byte + kSector - 1) / kSector; }

}  // namespace

void CarefulReader::failed(std::int64_t at) {
  if (at != runEnd_) succeeded();
  runEnd_ = std::min(sourceEnd_, alignDown(at, kSector) + kSector);
  if (++failuresInRow_ < kFailuresBeforeSkip) return;
  skipFrom_ = runEnd_;
  skipUntil_ = std::min(sourceEnd_, skipFrom_ + nextSkipBytes_);
  nextSkipBytes_ = std::min(2 * nextSkipBytes_, kLongestSkipBytes);
  runEnd_ = skipUntil_;
}

void CarefulReader::succeeded() {
  failuresInRow_ = 0;
  nextSkipBytes_ = kFirstSkipBytes;
}

bool CarefulReader::unknownGround(std::int64_t from, std::int64_t to) const {
  if (skipFrom_ < to && from < skipUntil_) return false;
  const std::int64_t first = from / kSector;
  if (unreadable_.holding(first)) return false;
  const std::int64_t next = unreadable_.nextStartAfter(first);
  return next < 0 || next * kSector >= to;
}

CarefulReader::Result CarefulReader::read(std::int64_t offset, std::span<std::uint8_t> bytes,
                                          const ReadPiece& readPiece, const GoOn& goOn) {
  const std::int64_t end = offset + static_cast<std::int64_t>(bytes.size());
  Result result;
  const auto piece = [&](std::int64_t from, std::int64_t to) {
    return bytes.subspan(static_cast<std::size_t>(from - offset), static_cast<std::size_t>(to - from));
  };
  // Bytes [from, to) lie in sectors that could not be read, or were skipped.
  const auto lost = [&](std::int64_t from, std::int64_t to) {
    unreadable_.add(from / kSector, sectorsUpTo(to));
    std::ranges::fill(piece(from, to), std::uint8_t{0});
    result.damaged = true;
  };
  // The source ended `got` bytes after `at`.
  const auto ended = [&](std::int64_t at, std::size_t got) {
    result.delivered = static_cast<std::size_t>(at - offset) + got;
    return result;
  };

  // A read that fails is not tried again: the system delivers a read up to
  // the page of its cache that fails, so the sector it stopped at is lost. The
  // sectors after it are read one by one up to the end of its 64 KiB piece,
  // the next piece whole, and once a piece reads, the rest in one go again.
  std::int64_t sectorsUntil = -1;  // sector by sector up to this byte
  bool wide = failuresInRow_ == 0;
  const auto failedAt = [&](std::int64_t from, std::int64_t got) {
    const std::int64_t at = std::max(from, alignDown(from + got, kSector));
    if (at >= end) return end;
    const std::int64_t next = std::min({end, alignDown(at, kSector) + kSector, std::max(sourceEnd_, at + 1)});
    lost(at, next);
    if (at >= sectorsUntil) sectorsUntil = std::min(end, alignDown(at, kPieceBytes) + kPieceBytes);
    wide = false;
    failed(at);
    return next;
  };

  std::int64_t pos = offset;
  if (unknownGround(offset, end)) {
    // The one read a source that reads well is given.
    const PieceRead r = readPiece(offset, bytes);
    if (!r.failed) {
      if (r.got > 0) succeeded();
      return ended(offset, r.got);
    }
    pos = failedAt(offset, static_cast<std::int64_t>(r.got));
  }

  while (pos < end) {
    if (pos >= sourceEnd_) return ended(pos, 0);
    const std::int64_t sector = pos / kSector;
    if (const SectorRange* known = unreadable_.holding(sector)) {
      const std::int64_t to = std::min(end, known->end * kSector);
      if (alignDown(pos, kSector) == runEnd_) runEnd_ = known->end * kSector;
      lost(pos, to);
      pos = to;
      continue;
    }
    const std::int64_t nextKnown = unreadable_.nextStartAfter(sector);
    const std::int64_t knownAt = nextKnown >= 0 ? nextKnown * kSector : end;
    if (pos >= skipFrom_ && pos < skipUntil_) {
      const std::int64_t to = std::min({end, skipUntil_, knownAt});
      lost(pos, to);
      pos = to;
      continue;
    }
    std::int64_t pieceEnd = std::min(end, knownAt);
    if (pos < sectorsUntil)
      pieceEnd = std::min(pieceEnd, alignDown(pos, kSector) + kSector);
    else if (!wide)
      pieceEnd = std::min(pieceEnd, alignDown(pos, kPieceBytes) + kPieceBytes);
    if (pos < skipFrom_) pieceEnd = std::min(pieceEnd, skipFrom_);

    if (goOn && !goOn()) break;
    const PieceRead r = readPiece(pos, piece(pos, pieceEnd));
    if (!r.failed) {
      if (r.got > 0) succeeded();
      if (static_cast<std::int64_t>(r.got) < pieceEnd - pos) return ended(pos, r.got);
      if (pos >= sectorsUntil) wide = true;
      pos = pieceEnd;
      continue;
    }
    pos = failedAt(pos, static_cast<std::int64_t>(r.got));
  }
  result.interrupted = pos < end;
  result.delivered = static_cast<std::size_t>(pos - offset);
  return result;
}

}  // namespace fendral
