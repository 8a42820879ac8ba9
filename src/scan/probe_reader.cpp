/*
 * Serves each probe from a cached block when the probe lies wholly inside it, and otherwise reads
 * a new block starting at the probe's byte. partial builds a probe from the block once the source
 * has ended, and direct repeats a lone 512-byte read after a failed block read. Every path sets
 * delivered_, and position_ then advances by it plus the move, as a handle would.
 */
#include "scan/probe_reader.h"

#include <algorithm>

namespace fendral {

ProbeReader::ProbeReader(ProbeSource& source, std::int64_t start, std::int64_t moveBytes, std::int64_t lastByte,
                         std::size_t blockBytes)
    : source_(source),
      position_(start),
      move_(moveBytes),
      lastByte_(lastByte),
      block_(std::max<std::size_t>(blockBytes, PROBE_BYTES)),
      probe_(PROBE_BYTES) {}

Probe ProbeReader::next() {
  const std::int64_t at = position_;
  probeStart_ = at;
  failed_ = false;
  // Positions only grow, so a probe never starts before the block.
  const std::int64_t inBlock = at - blockStart_;
  Probe probe{probe_.data(), PROBE_BYTES};
  if (inBlock >= 0 && inBlock + PROBE_BYTES <= static_cast<std::int64_t>(blockGot_)) {
    delivered_ = PROBE_BYTES;
    probe = Probe{block_.data() + inBlock, PROBE_BYTES};
  } else if (end_ >= 0 && at + PROBE_BYTES > end_) {
    probe = partial(at, static_cast<std::size_t>(std::clamp<std::int64_t>(end_ - at, 0, PROBE_BYTES)));
  } else {
    // Reads up to lastByte_, but never less than one probe nor more than the block.
    const std::int64_t room = at >= 0 ? lastByte_ - at : PROBE_BYTES;
    const auto wanted =
        static_cast<std::size_t>(std::clamp<std::int64_t>(room, PROBE_BYTES, static_cast<std::int64_t>(block_.size())));
    const SourceRead read = source_.readAt(at, std::span<std::uint8_t>(block_.data(), wanted));
    blockStart_ = at;
    blockGot_ = read.got;
    if (!read.failed && read.got < wanted) end_ = at + static_cast<std::int64_t>(read.got);
    if (read.got >= PROBE_BYTES) {
      delivered_ = PROBE_BYTES;
      probe = Probe{block_.data(), PROBE_BYTES};
    } else if (!read.failed) {
      probe = partial(at, read.got);
    } else {
      // The bytes up to a fault are good, but only the probe's own read
      // tells what a read of 512 bytes delivers there.
      probe = direct(at);
    }
  }
  // With a move of 3584, a full read advances 4096 bytes; 100 delivered bytes advance 3684, which
  // is 412 short.
  position_ = at + delivered_ + move_;
  return probe;
}

Probe ProbeReader::partial(std::int64_t at, std::size_t got) {
  std::uint8_t* filled = probe_.data();
  if (got > 0) filled = std::copy_n(block_.data() + (at - blockStart_), got, filled);
  std::fill(filled, probe_.data() + PROBE_BYTES, std::uint8_t{0});
  delivered_ = static_cast<std::int32_t>(got);
  return Probe{probe_.data(), PROBE_BYTES};
}

Probe ProbeReader::direct(std::int64_t at) {
  const SourceRead read = source_.readAt(at, probe_);
  const std::size_t got = std::min<std::size_t>(read.got, PROBE_BYTES);
  std::fill(probe_.data() + got, probe_.data() + PROBE_BYTES, std::uint8_t{0});
  delivered_ = static_cast<std::int32_t>(got);
  failed_ = read.failed;
  return Probe{probe_.data(), PROBE_BYTES};
}

}  // namespace fendral
