#include "scan/disk_chunk_source.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "scan/page_checksum.h"
#include "sources/disk_access.h"
#include "sources/unreadable_sectors.h"

namespace fendral {

DiskChunkSource::DiskChunkSource(DiskAccess& disk, double endSector, QString source,
                                 const std::atomic<bool>* abandoned)
    : disk_(disk), abandoned_(abandoned), endSector_(endSector), lookedAtEnd_(endSector), source_(std::move(source)) {
  if (const auto bytes = disk_.sourceBytes()) sourceSectors_ = std::floor(static_cast<double>(*bytes) / SECTOR_BYTES);
}

void DiskChunkSource::seekToSector(double sector) {
  disk_.clearError();
  placed_ = disk_.SeekToSector(sector);
  sector_ = sector;
}

std::size_t DiskChunkSource::read(std::span<std::uint8_t> bytes) {
  // A chunk read stays below 2^31 bytes (the look-ahead is bounded for that).
  const auto count =
      static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), std::numeric_limits<std::int32_t>::max()));
  // After a refused move the handle stands elsewhere than sector_: its bytes are not these.
  if (!placed_) {
    fault(disk_.lastError());
    return 0;
  }
  const CarefulReader::Result read =
      disk_.ReadBytesAround(bytes.first(static_cast<std::size_t>(count)),
                            [this] { return !interrupted() && !(abandoned_ && abandoned_->load()); });
  const auto got = static_cast<std::int32_t>(read.delivered);
  // A read that was asked to end belongs to a sweep that ends: nothing to tell.
  if (read.interrupted) return read.delivered;
  if (read.damaged) {
    // Sectors lost only where the sweep does not look (a look-ahead past the
    // end sector) are no fault of the sweep.
    const std::int64_t lost = disk_.unreadable().before(lookedAtEnd()).sectors();
    if (lost > lostLookedAt_ || got == 0) fault(disk_.lastError());
    lostLookedAt_ = lost;
  }
  const double wanted = std::clamp((endSector_ - sector_) * SECTOR_BYTES, 0.0, static_cast<double>(count));
  if (got < wanted && sourceEnd_ < 0) {
    // A read short: the end of the source. A read that began beyond it tells
    // only that it ended before; its size tells where.
    sourceEnd_ = sector_ + got / SECTOR_BYTES;
    if (sourceSectors_ >= 0) sourceEnd_ = std::min(sourceEnd_, sourceSectors_);
  }
  sector_ += got / SECTOR_BYTES;
  return static_cast<std::size_t>(got);
}

void DiskChunkSource::fault(const QString& why) {
  ++faultyReads_;
  if (firstFault_.isEmpty()) firstFault_ = why;
}

std::int64_t DiskChunkSource::lookedAtEnd() const {
  return static_cast<std::int64_t>(std::clamp(std::ceil(lookedAtEnd_), 0.0, 0x1p62));
}

UnreadableSectors DiskChunkSource::unreadable() const { return disk_.unreadable().before(lookedAtEnd()); }

UnreadableSectors DiskChunkSource::skipped() const { return disk_.skipped().before(lookedAtEnd()); }

void DiskChunkSource::willRead(double sector, std::size_t bytes) { disk_.adviseWillRead(sector, bytes); }

}  // namespace fendral
