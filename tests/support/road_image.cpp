/*
 * Writes test content into a DiskImage. placeFragmentedFiles lays eight fragments of three files
 * (object ids 101, 205 and 330) in rising sector order from `from`, and fills every gap between
 * them, and the rest up to from + kFragmentedFilesSectors, with seeded noise. putFilePiece copies
 * a page range of a real file to a chosen sector.
 */
#include "support/road_image.h"

#include <QFile>

#include <stdexcept>

namespace fendral::test {

namespace {

// Pages from..to (both included).
std::vector<std::uint32_t> pageRange(std::uint32_t from, std::uint32_t to) {
  // Both ends are included, e.g. pageRange(60, 159) gives 100 pages.
  std::vector<std::uint32_t> pages;
  for (std::uint32_t p = from; p <= to; ++p) pages.push_back(p);
  return pages;
}

// `a` is taken by copy and returned with `b` appended.
std::vector<std::uint32_t> joined(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

void placeFragmentedFiles(DiskImage& image, std::uint64_t from) {
  const QString sales = QStringLiteral("C:\\data\\sales.mdf");
  const QString stock = QStringLiteral("E:\\SQL\\DATA\\stock_2.ndf");
  const QString audit = QStringLiteral("D:\\backup\\audit.mdf");
  // Start sectors are odd and lie in sequence; between two fragments lies noise.
  const FragmentSpec specs[] = {
      {.startSector = 1001, .firstPage = 1, .lastPage = 250, .objectId = 101, .fileId = 1,
       .missingPages = pageRange(60, 159), .path = sales},  // 100 missing pages: bridged
      {.startSector = 6003, .firstPage = 3, .lastPage = 120, .objectId = 205, .fileId = 3,
       .missingPages = joined(pageRange(40, 41), pageRange(70, 119)), .path = stock},
      {.startSector = 9777, .firstPage = 251, .lastPage = 700, .objectId = 101, .fileId = 1,
       .missingPages = pageRange(400, 449)},
      // Across the chunk boundary at sector 32,768.
      {.startSector = 30001, .firstPage = 121, .lastPage = 600, .objectId = 205, .fileId = 3,
       .missingPages = pageRange(200, 299)},
      {.startSector = 41235, .firstPage = 10, .lastPage = 90, .objectId = 330, .fileId = 2, .path = audit},
      {.startSector = 44447, .firstPage = 91, .lastPage = 95, .objectId = 330, .fileId = 2},
      {.startSector = 50021, .firstPage = 701, .lastPage = 2000, .objectId = 101, .fileId = 1,
       .missingPages = pageRange(1500, 1599)},
      {.startSector = 79999, .firstPage = 96, .lastPage = 1100, .objectId = 330, .fileId = 2,
       .missingPages = joined(pageRange(97, 98), pageRange(800, 899))},
  };
  // `free` is the first sector after the last fragment placed; noise fills from it up to the next
  // start. Each noise run gets its own seed, so no two runs are alike.
  std::uint64_t free = from;
  std::uint64_t seed = 1;
  for (const FragmentSpec& spec : specs) {
    FragmentSpec s = spec;
    s.startSector += from;
    image.putNoise(free, s.startSector - free, seed++);
    image.putFragment(s);
    // The next free sector is the start plus kSectorsPerPage times the page count, e.g. 250 pages
    // for the first fragment starting at from + 1001.
    free = s.startSector + std::uint64_t{kSectorsPerPage} * (s.lastPage - s.firstPage + 1);
    // Noise also where some missing pages would be.
    if (!s.missingPages.empty() && s.missingPages.size() > 50)
      image.putNoise(s.startSector + std::uint64_t{kSectorsPerPage} * (s.missingPages[10] - s.firstPage), 200, seed++);
  }
  // Noise closes the range after the last fragment, so the whole span from `from` to from +
  // kFragmentedFilesSectors is written.
  image.putNoise(free, from + kFragmentedFilesSectors - free, seed);
}

void putFilePiece(DiskImage& image, const FilePiece& piece) {
  QFile f(piece.file);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error((piece.file + ": " + f.errorString()).toStdString());
  // The 64-bit product keeps large page numbers from overflowing 32 bits. A file shorter than the
  // range yields fewer bytes, and only those are written.
  f.seek(std::int64_t{piece.firstPage} * kPageBytes);
  const QByteArray bytes = f.read(std::int64_t{piece.lastPage - piece.firstPage + 1} * kPageBytes);
  image.writeAt(piece.sector, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())));
}

}  // namespace fendral::test
