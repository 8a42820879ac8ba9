#pragma once
// A disk image as a damaged disk leaves a set of database files: each file cut
// into fragments placed in sector order at odd sectors, runs of up to 100
// missing pages inside fragments, noise between fragments, and page 32 of each
// file holding its path. The image's fragments() are the ground truth, in the
// order the scan closes them.
#include <QString>

#include <cstdint>
#include <vector>

#include "support/disk_image.h"

namespace fendral::test {

// Sectors the fragments of placeFragmentedFiles take, with their gaps and noise.
inline constexpr std::uint64_t kFragmentedFilesSectors = 100'000;

// Places the files from sector `from` on; the image must hold
// from + kFragmentedFilesSectors sectors. A fragment runs across the chunk
// boundary at sector 32,768 when from is 0.
void placeFragmentedFiles(DiskImage& image, std::uint64_t from = 0);

// A piece of a real data file: its bytes from page firstPage to lastPage.
struct FilePiece {
  QString file;
  std::uint32_t firstPage = 0;
  std::uint32_t lastPage = 0;
  std::uint64_t sector = 0;  // where the piece's first page is written
};
// Copies the piece into the image.
void putFilePiece(DiskImage& image, const FilePiece& piece);

}  // namespace fendral::test
