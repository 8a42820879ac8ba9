/*
 * Builds disk image files for tests: a file set to a given size, into which synthetic database
 * pages, noise, a FAT32 boot sector and copies of other files are written at sector positions.
 * buildPage fills a page with noise seeded by its identity after a zeroed 96-byte header. It then
 * sets the header fields and a flag, places an optional path, and stores a checksum that is right
 * or off by one bit. putFragment lays consecutive pages out and batches them into writes of about
 * 8 MiB. DiskImage keeps what it placed in fragments_ and files_ and returns references to those
 * records.
 */
#include "support/disk_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "scan/page_checksum.h"
#include "sources/bytes.h"

namespace fendral::test {

namespace {

constexpr int kPathUnit = 182;       // unit (from 1) of the drive letter in page 32
constexpr int kBlankUnitsFrom = 49;  // the blank padding starts after the 96-byte header
constexpr int kBlankUnitsTo = 441;
// 8 MiB, the most gathered before a write.
constexpr std::size_t kFlushBytes = 8u << 20;

// errno is read when the message is built, so this must be called straight after the call that
// failed.
[[noreturn]] void fail(const QString& path, const char* what) {
  throw std::runtime_error((path + QStringLiteral(": ") + QLatin1String(what) + QStringLiteral(": ") +
                            QString::fromLocal8Bit(std::strerror(errno)))
                               .toStdString());
}

// xorshift64*: cheap bytes that depend on the seed only.
struct Noise {
  std::uint64_t state;
  // xorshift must not start from a zero state; for seed 0 the added constant supplies a nonzero
  // one.
  explicit Noise(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  std::uint64_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
  }
  void fill(std::uint8_t* out, std::size_t n) {
    for (std::size_t k = 0; k < n; k += 8) {
      const std::uint64_t v = next();
      // The last step copies only what remains: n = 13 gives 8 bytes, then 5.
      std::memcpy(out + k, &v, std::min<std::size_t>(8, n - k));
    }
  }
};

// Units are numbered from 1 and stored as two bytes, low byte first: unit 49 covers bytes 96 and
// 97, and unit 182 covers bytes 362 and 363.
void putUnit(std::uint8_t* page, int unit, char16_t value) {
  page[2 * (unit - 1)] = static_cast<std::uint8_t>(value);
  page[2 * (unit - 1) + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

void putHeaderFields(std::uint8_t* page, std::uint8_t type, std::uint32_t prev, std::uint32_t next,
                     std::uint32_t objectId, std::uint32_t pageNumber, std::uint8_t fileId) {
  // A first byte of 1 is what minimalScan counts as a possible page start.
  page[0] = 1;
  page[1] = type;
  putLe32(page, 8, prev);
  putLe32(page, 16, next);
  putLe32(page, 24, objectId);
  putLe32(page, 32, pageNumber);
  page[36] = fileId;
}

void buildPage(std::span<std::uint8_t, kPageBytes> page, const PageHeader& h) {
  std::uint8_t* p = page.data();
  std::memset(p, 0, 96);
  // The seed mixes object id, page number and file id, so the same page always gets the same
  // noise, and only the bytes after the header are filled.
  Noise(std::uint64_t{h.objectId} << 40 ^ std::uint64_t{h.pageNumber} << 8 ^ h.fileId).fill(p + 96, kPageBytes - 96);
  putHeaderFields(p, h.type, h.prev, h.next, h.objectId, h.pageNumber, h.fileId);
  p[5] = 0x02;  // flag 0x200: the page carries a checksum
  if (!h.databasePath.isEmpty()) {
    // Units 49 to 441 (bytes 96 to 881) become spaces, and the path is then written over them from
    // unit 182 onward.
    for (int unit = kBlankUnitsFrom; unit <= kBlankUnitsTo; ++unit) putUnit(p, unit, u' ');
    for (qsizetype k = 0; k < h.databasePath.size(); ++k)
      putUnit(p, kPathUnit + static_cast<int>(k), h.databasePath[k].unicode());
  }
  // XOR with 1 flips the lowest bit, turning the right checksum into a wrong one.
  putLe32(p, kStoredChecksumAt, PageChecksum(p) ^ (h.goodChecksum ? 0u : 1u));
}

DiskImage::DiskImage(const QString& path, std::uint64_t bytes) : path_(path) {
  // O_TRUNC empties an existing file, so the ftruncate that follows leaves every byte zero.
  fd_ = ::open(path.toUtf8().constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) fail(path_, "create");
  if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) fail(path_, "set size");
}

DiskImage::~DiskImage() {
  if (fd_ >= 0) ::close(fd_);
}

void DiskImage::writeAt(std::uint64_t sector, std::span<const std::uint8_t> bytes) { writeAtByte(sector * 512, bytes); }

void DiskImage::writeAtByte(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    // EINTR is retried; a zero-byte write counts as a failure so the loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(path_, "write");
    done += static_cast<std::size_t>(n);
  }
}

void DiskImage::putPage(std::uint64_t sector, const PageHeader& header) {
  std::vector<std::uint8_t> page(kPageBytes);
  buildPage(std::span<std::uint8_t, kPageBytes>(page), header);
  writeAt(sector, page);
}

const PlacedFragment& DiskImage::putFragment(const FragmentSpec& spec) {
  PlacedFragment placed{spec.firstPage, spec.lastPage, spec.startSector, spec.objectId, spec.fileId,
                        spec.missingPages, QString(), 0, 0};
  std::uint32_t maxNext = 0;
  // Consecutive pages are gathered and written in large blocks.
  std::vector<std::uint8_t> run;
  std::uint64_t runSector = spec.startSector;
  const auto flush = [&] {
    if (!run.empty()) writeAt(runSector, run);
    run.clear();
  };
  // Each page sits kSectorsPerPage sectors after the previous one, so a missing page leaves its
  // sectors unwritten, keeping what was there before.
  for (std::uint64_t page = spec.firstPage; page <= spec.lastPage; ++page) {
    const std::uint64_t sector = spec.startSector + kSectorsPerPage * (page - spec.firstPage);
    const auto p = static_cast<std::uint32_t>(page);
    if (std::find(spec.missingPages.begin(), spec.missingPages.end(), p) != spec.missingPages.end()) {
      // The run is flushed before a gap, so it never spans one and runSector plus its length stays
      // the true position.
      flush();
      continue;
    }
    if (run.empty()) runSector = sector;
    PageHeader h;
    h.type = spec.pageType;
    h.objectId = spec.objectId;
    h.pageNumber = p;
    h.fileId = spec.fileId;
    if (spec.links) {
      // With links, the first page has prev 0 and the last has next 0; without links, both stay 0
      // on every page.
      h.prev = p > spec.firstPage ? p - 1 : 0;
      h.next = p < spec.lastPage ? p + 1 : 0;
    }
    if (p == 32 && !spec.path.isEmpty()) {
      h.databasePath = spec.path;
      placed.path = spec.path;
    }
    placed.maxPrevPage = std::max(placed.maxPrevPage, h.prev);
    // With links, pages 10 to 20 give maxNext 20 at page 19; the strict comparison keeps the first
    // page that reaches the maximum.
    if (h.next > maxNext) {
      maxNext = h.next;
      placed.pageAtMaxNext = p;
    }
    run.resize(run.size() + kPageBytes);
    // The span is taken after the resize, because a resize may move the buffer.
    buildPage(std::span<std::uint8_t, kPageBytes>(run.data() + run.size() - kPageBytes, kPageBytes), h);
    if (run.size() >= kFlushBytes) flush();
  }
  flush();
  // The record is moved into fragments_, and the reference returned points at that stored copy.
  fragments_.push_back(std::move(placed));
  return fragments_.back();
}

void DiskImage::putFat32BootSector(std::uint16_t reservedSectors, std::uint8_t fats, std::uint32_t sectorsPerFat,
                                   std::uint32_t totalSectors) {
  std::vector<std::uint8_t> s(512);
  const std::uint8_t jump[] = {0xEB, 0x58, 0x90};
  std::copy(std::begin(jump), std::end(jump), s.begin());
  const char oem[] = "MSDOS5.0";
  std::copy(oem, oem + 8, s.begin() + 3);
  s[11] = 0x00, s[12] = 0x02;  // 512 bytes per sector
  s[13] = 8;                   // sectors per cluster
  // The reserved count is stored low byte first: 32 becomes 0x20, 0x00.
  s[14] = static_cast<std::uint8_t>(reservedSectors), s[15] = static_cast<std::uint8_t>(reservedSectors >> 8);
  s[16] = fats;
  s[21] = 0xF8;  // fixed disk
  putLe32(s.data(), 32, totalSectors);
  putLe32(s.data(), 36, sectorsPerFat);
  putLe32(s.data(), 44, 2);  // root directory cluster
  const char type[] = "FAT32   ";
  std::copy(type, type + 8, s.begin() + 82);
  // The two-byte signature closes the 512-byte sector.
  s[510] = 0x55, s[511] = 0xAA;
  writeAt(0, s);
}

void DiskImage::putNoise(std::uint64_t sector, std::uint64_t count, std::uint64_t seed) {
  Noise noise(seed);
  std::vector<std::uint8_t> block;
  for (std::uint64_t done = 0; done < count;) {
    // At most 8 MiB / 512 = 16384 sectors go into each write.
    const std::uint64_t n = std::min<std::uint64_t>(count - done, kFlushBytes / 512);
    block.resize(n * 512);
    noise.fill(block.data(), block.size());
    for (std::uint64_t s = 0; s < n; ++s)
      if (block[s * 512] == 1) block[s * 512] = 0;
    // Noise continues across blocks, so the result does not depend on how the count is split.
    writeAt(sector + done, block);
    done += n;
  }
}

const PlacedFile& DiskImage::putFile(std::uint64_t sector, const QString& file) {
  const int in = ::open(file.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail(file, "open");
  std::vector<std::uint8_t> block(kFlushBytes);
  std::uint64_t bytes = 0;
  for (;;) {
    const ssize_t n = ::read(in, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(in);
      // fail throws, so the input file is closed first.
      fail(file, "read");
    }
    if (n == 0) break;
    // Offsets are in bytes, so each block, the last one short, lands straight after the one
    // before; the copy is not padded to a whole sector.
    writeAtByte(sector * 512 + bytes, std::span<const std::uint8_t>(block.data(), static_cast<std::size_t>(n)));
    bytes += static_cast<std::uint64_t>(n);
  }
  ::close(in);
  files_.push_back({file, sector, bytes});
  return files_.back();
}

}  // namespace fendral::test
