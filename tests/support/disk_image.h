#pragma once
// Synthetic disk images for tests and benchmarks. A DiskImage is a sparse file
// (holes take no disk, so images of terabytes are cheap) into which pages of
// SQL Server data files, whole fragments of them, noise and real files are
// written at any sector. It keeps the ground truth of the fragments it placed.
//
//   DiskImage image(dir.filePath("a.img"), 8ull << 30);   // 8 GiB, all holes
//   image.putFragment({.startSector = 9000000, .firstPage = 30, .lastPage = 40,
//                      .objectId = 77, .path = "C:\\db\\x.mdf"});
//   image.putNoise(0, 64, 1);
//   image.fragments()[0].startSector == 9000000
//
// Errors throw std::runtime_error naming the file and the reason.
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace fendral::test {

inline constexpr int kPageBytes = 8192;
inline constexpr int kSectorsPerPage = 16;

// The header fields a page gets; every other header byte is 0.
struct PageHeader {
  std::uint8_t type = 1;          // byte 1; page 0 is only taken as a page with type 15
  std::uint32_t prev = 0;         // bytes 8-11
  std::uint32_t next = 0;         // bytes 16-19
  std::uint32_t objectId = 0;     // bytes 24-27 (the scans clear the top four bits)
  std::uint32_t pageNumber = 0;   // bytes 32-35
  std::uint8_t fileId = 1;        // byte 36
  bool goodChecksum = true;       // false stores the page checksum with its lowest bit flipped
  // Page 32's file list: the path as blank-padded UTF-16 text, its drive letter at
  // unit 182 (byte 362), where SQL Server keeps it. The path reader reads up to
  // unit 300 and drops blanks: keep it to 119 characters without blanks.
  QString databasePath;
};

// Writes the header fields of a page (version 1 and the fields above) at page;
// no other byte is touched.
void putHeaderFields(std::uint8_t* page, std::uint8_t type, std::uint32_t prev, std::uint32_t next,
                     std::uint32_t objectId, std::uint32_t pageNumber, std::uint8_t fileId);

// Builds one 8 KiB page into page: byte 0 = 1 (header version), the fields above,
// the checksum flag 0x200 in bytes 4-5, a body of bytes drawn from the fields
// (bytes 64-95 stay 0) and the page checksum in bytes 60-63.
void buildPage(std::span<std::uint8_t, kPageBytes> page, const PageHeader& header);

// Pages firstPage to lastPage, page p at startSector + 16 x (p - firstPage).
struct FragmentSpec {
  std::uint64_t startSector = 0;
  std::uint32_t firstPage = 1;
  std::uint32_t lastPage = 1;
  std::uint32_t objectId = 0;
  std::uint8_t fileId = 1;
  std::uint8_t pageType = 1;
  bool links = true;  // previous and next pointers chain the pages (0 at the ends), else all 0
  std::vector<std::uint32_t> missingPages{};  // page numbers whose place is not written
  QString path{};  // database path for page 32, when the fragment holds it
};

// Ground truth of one placed fragment.
struct PlacedFragment {
  std::uint32_t firstPage = 0;
  std::uint32_t lastPage = 0;
  std::uint64_t startSector = 0;  // sector of firstPage
  std::uint32_t objectId = 0;
  std::uint8_t fileId = 0;
  std::vector<std::uint32_t> missingPages;
  QString path;                     // written into its page 32, else empty
  std::uint32_t maxPrevPage = 0;    // largest previous-page pointer of the pages written
  std::uint32_t pageAtMaxNext = 0;  // the page that raised the largest next pointer last; 0 when none is above 0
};

struct PlacedFile {
  QString path;
  std::uint64_t startSector = 0;
  std::uint64_t bytes = 0;
};

class DiskImage {
 public:
  // Creates (or empties) the file and makes it bytes long, all holes.
  DiskImage(const QString& path, std::uint64_t bytes);
  ~DiskImage();
  DiskImage(const DiskImage&) = delete;
  DiskImage& operator=(const DiskImage&) = delete;

  const QString& path() const { return path_; }
  // Writes bytes at a sector; writing past the end makes the image longer.
  void writeAt(std::uint64_t sector, std::span<const std::uint8_t> bytes);
  void putPage(std::uint64_t sector, const PageHeader& header);
  const PlacedFragment& putFragment(const FragmentSpec& spec);
  // Sector 0 as the boot sector of a FAT32 volume with these fields, "FAT32   "
  // as its file-system type (bytes 82 to 89) and the boot signature.
  void putFat32BootSector(std::uint16_t reservedSectors, std::uint8_t fats, std::uint32_t sectorsPerFat,
                          std::uint32_t totalSectors);
  // count sectors of bytes drawn from seed, none with byte 0 = 1, so none is a page.
  void putNoise(std::uint64_t sector, std::uint64_t count, std::uint64_t seed);
  // Copies a whole file (a real data file of the test data) to a sector.
  const PlacedFile& putFile(std::uint64_t sector, const QString& file);

  const std::vector<PlacedFragment>& fragments() const { return fragments_; }
  const std::vector<PlacedFile>& files() const { return files_; }

 private:
  void writeAtByte(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  QString path_;
  int fd_ = -1;
  std::vector<PlacedFragment> fragments_;
  std::vector<PlacedFile> files_;
};

}  // namespace fendral::test
