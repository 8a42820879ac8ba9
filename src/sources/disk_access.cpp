/*
 * Keeps open read-only sources by descriptor, and every call works on the one hDisk names. Each
 * source carries its own position, failed-read count, CarefulReader and a second descriptor for
 * reads around failures, opened on first need for direct reads and reopened through the cache when
 * the file system refuses them. ReadBytes reads plainly at the position and ReadBytesAround hands
 * it to the CarefulReader with a piece reader built on readOf; both advance it by the bytes
 * delivered. Moves go through movePointer in 32-bit halves, and writes, locks and dismounts are
 * refused.
 */
#include "sources/disk_access.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "sources/posix/device_file.h"
#include "sources/posix/system_tree.h"

namespace fendral {

namespace {

constexpr double kSectorsPer4GiB = 8388608.0;   // 2^23
constexpr std::int32_t kHalfBlock = 4194304;     // 2^22 sectors: 2^31 bytes
constexpr std::int32_t kBelow2GiB = 0x7FFFFE00;  // 2^31 - 512
constexpr std::int64_t k2To32 = std::int64_t{1} << 32;
constexpr std::int64_t kPageBytes = 4096;

}  // namespace

DiskAccess::DiskAccess(const SystemTree& tree) : tree_(tree) {}

DiskAccess::~DiskAccess() {
  // Closes each source still open, its second descriptor with it.
  for (auto& [fd, source] : open_) closeSource(fd, source);
}

bool DiskAccess::closeSource(int fd, Source& source) {
  // The second descriptor goes first; only the main one's close is reported.
  if (source.aroundFd >= 0) posix::closeSource(source.aroundFd);
  source.aroundFd = -1;
  return posix::closeSource(fd);
}

DiskAccess::Source* DiskAccess::current() {
  auto it = open_.find(hDisk);
  return it == open_.end() ? nullptr : &it->second;
}

bool DiskAccess::OpenDisk(const QString& path) {
  // A failed open leaves no current source: only descriptors of successful opens become keys.
  hDisk = -1;
  QString why;
  const auto resolved = tree_.resolve(path, &why);
  if (!resolved) {
    error_ = why;
    return false;
  }
  const int fd = posix::openSource(resolved->file, why);
  if (fd < 0) {
    error_ = why;
    return false;
  }
  const std::int64_t block = tree_.logicalBlockBytes(fd);
  // A source with a logical block size is treated as a device too; without one, the block is
  // kSectorBytes.
  Source& source = open_[fd] = Source{resolved->file, resolved->device || block > 0, 0, {}, {}};
  source.careful.setBlockBytes(block > 0 ? block : kSectorBytes);
  // Reads around bad sectors never skip past the end of the source.
  int sizeError = 0;
  if (const auto bytes = posix::sourceBytes(fd, sizeError)) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // A size beyond the largest int64 is clamped so the careful reader's end stays representable.
    source.careful.setSourceBytes(static_cast<std::int64_t>(std::min(*bytes, kLargest)));
  }
  hDisk = fd;
  return true;
}

bool DiskAccess::CloseDisk() {
  Source* source = current();
  if (!source) return false;
  const bool closed = closeSource(hDisk, *source);
  // The entry is dropped even when the close fails, so hDisk then names no current source.
  open_.erase(hDisk);
  return closed;
}

void DiskAccess::openAround(Source& source, bool direct) {
  // Marked first, so a second descriptor that fails to open is not tried again; reads then fall
  // back to hDisk.
  source.aroundOpened = true;
  if (source.aroundFd >= 0) posix::closeSource(source.aroundFd);
  int why = 0;
  source.aroundFd = direct ? tree_.reopenSource(hDisk, true, why) : -1;
  source.directAlign = 0;
  // Direct reads align to at least the source's block.
  if (source.aroundFd >= 0)
    source.directAlign = std::max(source.careful.blockBytes(), posix::directAlignment(source.aroundFd));
  else  // a file system without direct reads: through the cache with read-ahead off
    source.aroundFd = tree_.reopenSource(hDisk, false, why);
}

bool DiskAccess::readOf(Source& source, bool around, std::int64_t offset, std::uint8_t* buffer, std::size_t count,
                        std::size_t& got, int& errorNumber, bool* pastCache) {
  // An image file goes through the cache on hDisk except around a failure; a device is always read
  // through the second descriptor.
  if (!source.device && !around)
    return tree_.readSource({hDisk, offset, buffer, count, 0}, got, errorNumber);
  if (!source.aroundOpened) openAround(source, true);
  // Lets the careful reader know whether a failure names only the block read.
  if (pastCache) *pastCache = source.directAlign > 0;
  const int fd = source.aroundFd >= 0 ? source.aroundFd : hDisk;
  bool ok = tree_.readSource({fd, offset, buffer, count, source.directAlign}, got, errorNumber);
  // A file system that does not say what its direct reads must be aligned to
  // may refuse a sector's: a page is enough for any of them.
  if (!ok && errorNumber == EINVAL && source.directAlign > 0 && source.directAlign < kPageBytes) {
    source.directAlign = kPageBytes;
    ok = tree_.readSource({fd, offset, buffer, count, source.directAlign}, got, errorNumber);
  }
  // Only an EINVAL on a direct read falls through: success, other errors and reads through the
  // cache are returned as they are.
  if (ok || errorNumber != EINVAL || source.directAlign == 0) return ok;
  // The file system refuses this direct read: no damage, the cache must do.
  openAround(source, false);
  if (pastCache) *pastCache = false;
  return tree_.readSource({source.aroundFd >= 0 ? source.aroundFd : hDisk, offset, buffer, count, 0}, got,
                          errorNumber);
}

bool DiskAccess::GetDiskGeometry() {
  Source* source = current();
  if (!source) return false;
  if (!source->device && !posix::isBlockDevice(hDisk)) return false;  // an image file has no geometry
  int why = 0;
  const auto bytes = posix::sourceBytes(hDisk, why);
  if (!bytes) {
    error_ = posix::errorText(source->path, why);
    return false;
  }
  DiskGeometry = geometryOfSectors(*bytes / kSectorBytes);
  // BufferSize becomes one track's bytes, the unit ReadDiskapi and WriteDisk work in.
  BufferSize = DiskGeometry.BytesPerSector * DiskGeometry.SectorsPerTrack;
  return true;
}

bool DiskAccess::ReadBytes(std::int32_t count, std::uint8_t* buffer, std::int32_t& bytesRead) {
  bytesRead = 0;
  Source* source = current();
  // A negative count, or a positive one with no buffer, is refused before any read.
  if (!source || count < 0 || (count > 0 && !buffer)) return false;
  std::size_t got = 0;
  int why = 0;
  const bool ok = readOf(*source, false, source->position, buffer, static_cast<std::size_t>(count), got, why);
  // The position advances by what was delivered even when the read fails, so the error names the
  // byte after the last one delivered.
  source->position += static_cast<std::int64_t>(got);
  bytesRead = static_cast<std::int32_t>(got);
  if (!ok) {
    ++source->failedReads;
    error_ = posix::errorText(source->path + QStringLiteral(" at byte ") + QString::number(source->position), why);
  }
  return ok;
}

CarefulReader::Result DiskAccess::ReadBytesAround(std::span<std::uint8_t> bytes, const CarefulReader::GoOn& goOn) {
  Source* source = current();
  if (!source) {
    error_ = QStringLiteral("no source is open");
    return {0, true, false};  // as a read that fails at once
  }
  // A failed read of more than a block tells only that something after the
  // bytes it delivered failed; the first failed read of one block tells where.
  QString why;
  QString whyOfBlock;
  const std::int64_t block = source->careful.blockBytes();
  // Each piece the careful reader asks for is read through readOf on the current source, counting
  // failures and keeping the first reason of each kind.
  const CarefulReader::ReadPiece readPiece = [&](std::int64_t at, std::span<std::uint8_t> piece, bool around) {
    std::size_t got = 0;
    int errorNumber = 0;
    bool pastCache = false;
    const bool ok = readOf(*source, around, at, piece.data(), piece.size(), got, errorNumber, &pastCache);
    if (!ok) ++source->failedReads;
    // A read of one block or less tells where the failure is, so its reason is kept apart and
    // preferred.
    const bool ofBlock = static_cast<std::int64_t>(piece.size()) <= block;
    if (!ok && (ofBlock ? whyOfBlock : why).isEmpty())
      (ofBlock ? whyOfBlock : why) = posix::errorText(
          source->path + QStringLiteral(" at byte ") + QString::number(at + static_cast<std::int64_t>(got)),
          errorNumber);
    return PieceRead{got, !ok, pastCache};
  };
  const CarefulReader::Result read = source->careful.read(source->position, bytes, readPiece, goOn);
  if (!whyOfBlock.isEmpty()) why = whyOfBlock;
  source->position += static_cast<std::int64_t>(read.delivered);
  if (read.damaged) {
    // A read that met only sectors found earlier has no reason of its own.
    if (source->firstUnreadable.isEmpty()) source->firstUnreadable = why;
    error_ = why.isEmpty() ? source->firstUnreadable : why;
  }
  return read;
}

const UnreadableSectors& DiskAccess::unreadable() const {
  // An empty set when no source is current.
  static const UnreadableSectors none;
  const auto it = open_.find(hDisk);
  return it == open_.end() ? none : it->second.careful.unreadable();
}

const UnreadableSectors& DiskAccess::skipped() const {
  static const UnreadableSectors none;
  const auto it = open_.find(hDisk);
  return it == open_.end() ? none : it->second.careful.skipped();
}

std::int64_t DiskAccess::failedReads() const {
  const auto it = open_.find(hDisk);
  return it == open_.end() ? 0 : it->second.failedReads;
}

void DiskAccess::adviseWillRead(double s, std::uint64_t bytes) {
  const Source* source = current();
  // NaN fails both comparisons, so it advises nothing.
  if (!source || !(s >= 0 && s < 0x1p54)) return;  // byte offsets within 2^63
  const std::int64_t at = static_cast<std::int64_t>(s) * kSectorBytes;
  // Direct reads would read it again; a bad area is read block by block.
  const auto room = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - at);
  if (source->device || source->careful.inBadArea(at) ||
      source->careful.nearUnreadable(at, at + static_cast<std::int64_t>(std::min(bytes, room))))
    return;
  posix::adviseWillRead(hDisk, at, bytes);
}

bool DiskAccess::movePointer(std::int32_t low, std::int32_t high, Origin origin) {
  Source* source = current();
  if (!source) return false;
  // low counts as unsigned: high 1, low -512 gives 4294967296 + 4294966784 = 8589934080.
  const std::int64_t distance = std::int64_t{high} * k2To32 + static_cast<std::uint32_t>(low);
  std::int64_t target = distance;
  // Only a move from the current position can overflow; Begin takes the distance as the target.
  if (origin == Origin::Current && __builtin_add_overflow(source->position, distance, &target)) {
    error_ = source->path + QStringLiteral(": position out of range");
    return false;
  }
  if (target < 0) {
    error_ = source->path + QStringLiteral(": move to byte ") + QString::number(target) +
             QStringLiteral(" refused (before the start)");
    return false;
  }
  source->position = target;
  return true;
}

bool DiskAccess::SeekToSector(double s) {
  Source* source = current();
  // The reason is recorded only when a source is current.
  const auto refuse = [&](const char* why) {
    if (source) error_ = source->path + QStringLiteral(": sector ") + QString::number(s, 'g', 17) + QLatin1String(why);
    return false;
  };
  // A negative sector is never read: the moves would end at the start of the
  // source or at byte 2^31, and -0.5 would round to sector 0.
  if (s < 0) return refuse(" lies before the start of the source: not read");
  // hi counts whole blocks of 2^23 sectors; lo is the sector within one, rounded to the nearest.
  const double block = std::floor(s / kSectorsPer4GiB);
  // Block numbers must fit 32 bits (sectors below 2^54); others, and NaN, move nothing.
  if (!(block <= std::numeric_limits<std::int32_t>::max())) return refuse(" out of range");
  std::int32_t hi = static_cast<std::int32_t>(block);
  std::int32_t lo = static_cast<std::int32_t>(std::floor((s / kSectorsPer4GiB - hi) * kSectorsPer4GiB + 0.5));
  // lo rounding up to 2^23 carries into the next block: s = 8388607.6 gives hi 0, lo 8388608, then
  // hi 1, lo 0.
  if (lo == static_cast<std::int32_t>(kSectorsPer4GiB)) {
    if (hi == std::numeric_limits<std::int32_t>::max()) return refuse(" out of range");
    lo = 0;
    ++hi;
  }
  // Below 2^22, lo * kSectorBytes fits a positive low part; otherwise the moves reach 2^31 first
  // and then add the rest with hi: lo = 5000000 adds 805696 sectors.
  if (lo < kHalfBlock) return movePointer(lo * kSectorBytes, hi, Origin::Begin);
  // No 32-bit low part handed to the move may reach 2^31.
  return movePointer(kBelow2GiB, 0, Origin::Begin) && movePointer(kSectorBytes, 0, Origin::Current) &&
         movePointer((lo - kHalfBlock) * kSectorBytes, hi, Origin::Current);
}

bool DiskAccess::MoveForward(std::uint32_t bytes) {
  // Bytes of 2^31 or more wrap negative here, but movePointer reads low as unsigned, so the full
  // distance is moved.
  return movePointer(static_cast<std::int32_t>(bytes), 0, Origin::Current);
}

std::int64_t DiskAccess::position() const {
  auto it = open_.find(hDisk);
  // -1 when no source is current.
  return it == open_.end() ? -1 : it->second.position;
}

std::optional<std::uint64_t> DiskAccess::sourceBytes() {
  if (!current()) return std::nullopt;
  int why = 0;
  // Asked of the platform each time, not taken from the size set at open.
  return posix::sourceBytes(hDisk, why);
}

std::vector<int> DiskAccess::openDescriptors() const {
  std::vector<int> fds;
  // The descriptors of all open sources, current or not.
  for (const auto& [fd, source] : open_) fds.push_back(fd);
  return fds;
}

void DiskAccess::GetDiskInfo(std::int32_t& mediaType, std::int32_t& cylinders, std::int32_t& tracksPerCylinder,
                             std::int32_t& sectorsPerTrack, std::int32_t& bytesPerSector) const {
  mediaType = DiskGeometry.MediaType;
  cylinders = static_cast<std::int32_t>(static_cast<std::uint32_t>(DiskGeometry.Cylinders));
  tracksPerCylinder = DiskGeometry.TracksPerCylinder;
  sectorsPerTrack = DiskGeometry.SectorsPerTrack;
  bytesPerSector = DiskGeometry.BytesPerSector;
}

// Locking or dismounting a volume would change the state of the source's system.
bool DiskAccess::LockVolume() { return false; }
bool DiskAccess::UnlockVolume() { return false; }
bool DiskAccess::DismountVolume() { return false; }

bool DiskAccess::SeekAbsolute(std::int32_t high, std::int32_t low) { return movePointer(low, high, Origin::Begin); }

bool DiskAccess::ReadDiskapi(std::int32_t first, std::int32_t second, std::uint8_t* buffer) {
  std::int32_t offset = 0;
  // The offset is first * second * BufferSize bytes, refused when it overflows int32.
  if (__builtin_mul_overflow(first, second, &offset) || __builtin_mul_overflow(offset, BufferSize, &offset))
    return false;
  std::int32_t bytesRead = 0;
  return SeekAbsolute(0, offset) && ReadBytes(BufferSize, buffer, bytesRead);
}

// Sources are read-only: no write reaches the platform.
bool DiskAccess::WriteBytes(std::int32_t, const std::uint8_t*) {
  error_ = QStringLiteral("sources are opened read-only: write refused");
  return false;
}

// Refused the way WriteBytes refuses any write.
bool DiskAccess::WriteDisk(std::int32_t, std::int32_t, const std::uint8_t* buffer) { return WriteBytes(BufferSize, buffer); }

}  // namespace fendral
