#pragma once
// In-memory sectors with data-file pages placed at chosen sectors, and a sweep
// over them that reads its chunks as the window does, for the scan tests.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "scan/chunk_source.h"
#include "scan/fragment.h"
#include "scan/lister_listing.h"
#include "scan/probe_reader.h"
#include "scan/scan_inputs.h"

namespace fendral {

void PrintTo(const ListerRow& row, std::ostream* os);

}  // namespace fendral

namespace fendral::test {

// Header fields of a page to place; everything else of the page is zero.
struct PageSpec {
  std::uint32_t pageNo = 1;
  std::uint8_t type = 1;
  std::uint8_t fileId = 1;
  std::uint32_t prev = 0;
  std::uint32_t next = 0;
  std::uint32_t objectId = 0;
  // Store the right page checksum in bytes 60 to 63; else leave them zero.
  bool rightChecksum = true;
};

class ScanImage {
 public:
  explicit ScanImage(std::size_t sectors);
  std::size_t sectors() const { return bytes_.size() / 512; }
  std::uint8_t* sector(std::size_t s) { return bytes_.data() + s * 512; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // Writes the page's header (bytes 0 to 63 of its first sector) and, when asked,
  // its checksum over the 16 sectors as they then stand.
  void putPage(std::size_t at, const PageSpec& spec);
  // Recomputes the stored checksum of the page at `at` after its bytes changed.
  void sealPage(std::size_t at);
  // Copies a whole file's bytes to sector `at`.
  void putBytes(std::size_t at, std::span<const std::uint8_t> data);

 private:
  std::vector<std::uint8_t> bytes_;
};

// The image as a source: reads deliver its bytes up to its end, and none of
// the sectors from badFrom to badTo (a read stops short before them).
class ImageSource : public ChunkSource {
 public:
  explicit ImageSource(const ScanImage& image, std::size_t badFrom = SIZE_MAX, std::size_t badTo = SIZE_MAX);
  void seekToSector(double sector) override;
  std::size_t read(std::span<std::uint8_t> bytes) override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t badFrom_;
  std::size_t badTo_;
  std::size_t at_ = 0;
};

// The image as the listers' probe source: its first `length` bytes (all by
// default); a read that reaches the bytes badFrom to badTo delivers those
// before them and fails. Counts the reads.
class ImageProbeSource : public ProbeSource {
 public:
  explicit ImageProbeSource(const ScanImage& image, std::size_t length = SIZE_MAX, std::size_t badFrom = SIZE_MAX,
                            std::size_t badTo = SIZE_MAX);
  std::int64_t startAt(double sector) override;
  SourceRead readAt(std::int64_t at, std::span<std::uint8_t> bytes) override;
  int reads() const { return reads_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t badFrom_;
  std::size_t badTo_;
  int reads_ = 0;
};

// Runs the whole sweep over the source: chunks 0 to lastChunk, as the window will.
std::vector<Fragment> sweepSource(ChunkSource& source, const ScanInputs& inputs);
std::vector<Fragment> sweepImage(const ScanImage& image, const ScanInputs& inputs);

// Inputs for a source of `sectors` sectors with every other input at its default.
ScanInputs inputsForSource(double sectors);

// Reads the file of the test data folder; empty when it is not there.
std::vector<std::uint8_t> readTestFile(const char* name);

}  // namespace fendral::test
