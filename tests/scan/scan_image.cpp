/*
 * Builds the in-memory sector images the scan tests use and serves them to the code under test.
 * ImageSource gives sequential reads after a sector seek. ImageProbeSource gives reads at byte
 * positions and counts them. Either can hold a bad stretch before which a read stops short.
 * sweepSource plans a scan and sweeps chunks 0 through lastChunk over a source, keeping fragments
 * in the order the sink gets them.
 */
#include "scan/scan_image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "scan/page_checksum.h"
#include "scan/sector_sweep.h"
#include "sources/bytes.h"
#include "sources/no_yield.h"
#include "support/disk_image.h"
#include "support/test_data.h"

namespace fendral {

void PrintTo(const ListerRow& r, std::ostream* os) {
  *os << "(" << r.firstPage << ", " << r.lastPage << ", " << r.startSector << ", " << r.endSector << ")";
}

}  // namespace fendral

namespace fendral::test {

ScanImage::ScanImage(std::size_t sectors) : bytes_(sectors * 512) {}

// The header is cleared and written before sealing, so the stored checksum covers the new header.
void ScanImage::putPage(std::size_t at, const PageSpec& spec) {
  std::uint8_t* s = sector(at);
  std::fill(s, s + 64, 0);
  putHeaderFields(s, spec.type, spec.prev, spec.next, spec.objectId, spec.pageNo, spec.fileId);
  if (spec.rightChecksum) sealPage(at);
}

void ScanImage::sealPage(std::size_t at) { putLe32(sector(at), kStoredChecksumAt, PageChecksum(sector(at))); }

// The caller must leave room: the copy does not stop at the image's end.
void ScanImage::putBytes(std::size_t at, std::span<const std::uint8_t> data) {
  std::copy(data.begin(), data.end(), sector(at));
}

ImageSource::ImageSource(const ScanImage& image, std::size_t badFrom, std::size_t badTo)
    : bytes_(image.bytes()), badFrom_(badFrom), badTo_(badTo) {}

// A fractional sector is cut toward zero here, while ImageProbeSource::startAt rounds.
void ImageSource::seekToSector(double sector) { at_ = static_cast<std::size_t>(sector) * 512; }

std::size_t ImageSource::read(std::span<std::uint8_t> bytes) {
  std::size_t end = std::min(bytes_.size(), at_ + bytes.size());
  // Here the bad range counts sectors: a read reaching badFrom is pulled back to its first bad
  // byte, or to no bytes when it starts inside the range.
  if (at_ < badTo_ * 512 && end > badFrom_ * 512) end = std::max(at_, badFrom_ * 512);
  const std::size_t n = end > at_ ? end - at_ : 0;
  // Clamping the offset keeps the iterator inside the vector when the cursor is past the end.
  // Bytes past n stay as they were, and the cursor moves only by n.
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(at_, bytes_.size())), n, bytes.begin());
  at_ += n;
  return n;
}

ImageProbeSource::ImageProbeSource(const ScanImage& image, std::size_t length, std::size_t badFrom,
                                   std::size_t badTo)
    : bytes_(image.bytes().first(std::min(length, image.bytes().size()))), badFrom_(badFrom), badTo_(badTo) {}

std::int64_t ImageProbeSource::startAt(double sector) {
  // SeekToSector's rounding for the sectors the tests use; a negative one does not move.
  return sector < 0 ? 0 : static_cast<std::int64_t>(std::floor(sector + 0.5)) * 512;
}

SourceRead ImageProbeSource::readAt(std::int64_t at, std::span<std::uint8_t> bytes) {
  ++reads_;
  const auto from = static_cast<std::size_t>(at);
  // A read at or past the end delivers nothing but still counts.
  if (from >= bytes_.size()) return {};
  std::size_t end = std::min(bytes_.size(), from + bytes.size());
  bool failed = false;
  // Here the bad range counts bytes: with bad bytes 4096 to 4608, a 512-byte read at 4096 gets 0
  // bytes and fails, while one at 3584 delivers all 512.
  if (from < badTo_ && end > badFrom_) {
    end = std::max(from, badFrom_);
    failed = true;
  }
  std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_.begin() + static_cast<std::ptrdiff_t>(end),
            bytes.begin());
  return {end - from, failed};
}

std::vector<Fragment> sweepSource(ChunkSource& source, const ScanInputs& inputs) {
  std::vector<Fragment> found;
  FragmentSinkFn sink([&](const Fragment& f) { found.push_back(f); });
  const ScanPlan plan = planScan(inputs);
  SectorSweep sweep(plan);
  NoYield yield;
  for (std::int64_t c = 0; c <= plan.lastChunk(); ++c) sweep.sweepChunk(c, source, sink, yield);
  return found;
}

std::vector<Fragment> sweepImage(const ScanImage& image, const ScanInputs& inputs) {
  ImageSource source(image);
  return sweepSource(source, inputs);
}

ScanInputs inputsForSource(double sectors) {
  ScanInputs in;
  in.ScanEndSector = sectors;
  in.DeviceSectors = sectors;
  return in;
}

std::vector<std::uint8_t> readTestFile(const char* name) {
  std::ifstream file(testDataPath(QString::fromUtf8(name)).toStdString(), std::ios::binary);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace fendral::test
