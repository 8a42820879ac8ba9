/*
 * Sets up the window over a 128 MiB sparse image in a temporary directory, with the source box
 * pointing at the image, keep bound 100000, and Text9 and Text11 disabled so a test can see
 * whether an export enables them again. setRow and placeTableRows fill FragTable rows and place
 * pages or fragments at their sectors, while putSector writes one raw sector. decode reads the two
 * report files back with the exporter's key constants and the window's CaptionTag. Message boxes
 * are collected into messages as "title|text".
 */
#include "window/older_exporters/export_fixture.h"

#include <QDir>
#include <array>

namespace fendral::test {

namespace {

// Defaults are no previous or next page (0) and type 1; placeTableRows passes type 15 for the file
// header page at sector 200000.
PageHeader header(std::uint32_t pageNumber, std::uint8_t fileId, std::uint32_t prev = 0, std::uint32_t next = 0,
                  std::uint8_t type = 1) {
  PageHeader h;
  h.type = type;
  h.prev = prev;
  h.next = next;
  h.pageNumber = pageNumber;
  h.fileId = fileId;
  return h;
}

}  // namespace

ExportTest::ExportTest() {
  // 128 MiB is 262144 sectors of 512 bytes, so row 6 at sector 200000 still lies inside the image.
  image = std::make_unique<DiskImage>(dir.filePath("disk.img"), 128ull << 20);
  w.CaptionTag = QStringLiteral("55501000123");
  w.showMessage = [this](const QString& title, const QString& text) { messages << title + "|" + text; };
  w.Text3.setText(image->path());
  w.Text9.setText(QStringLiteral("100000"));
  w.Text9.setEnabled(false);
  w.Text11.setEnabled(false);
  w.Text33.setText(QStringLiteral("_tag"));
}

void ExportTest::setRow(std::size_t i, double first, double last, double start) {
  FragTable& t = *w.frags;
  t.FragFirstPage[i] = first;
  t.FragLastPage[i] = last;
  t.FragStartSector[i] = start;
  t.FragEndSector[i] = start + 15;
  t.FragSerial[i] = -7;
}

void ExportTest::placeTableRows() {
  setRow(0, -10, -10, -10);
  // setRow left End at -10 + 15 = 5; a reset row holds -10 in all four columns.
  w.frags->FragEndSector[0] = -10;
  image->putFragment({.startSector = 1000, .firstPage = 5, .lastPage = 9, .fileId = 1});
  setRow(1, 5, 9, 1000);
  image->putPage(2000, header(9, 4, 8, 10));
  setRow(2, 9, 9, 2000);
  setRow(3, 20, 21, 3000);
  image->putPage(4000, header(50, 6));
  image->putPage(4016, header(51, 7));
  setRow(4, 50, 40, 4000);
  image->putFragment({.startSector = 5000, .firstPage = 30, .lastPage = 34, .fileId = 2, .path = kPath5});
  setRow(5, 30, 34, 5000);
  image->putPage(200000, header(0, 1, 0, 0, 15));
  // Page 0 fills sectors 200000 to 200015, so the fragment from page 1 starts one page (16
  // sectors) later.
  image->putFragment({.startSector = 200016, .firstPage = 1, .lastPage = 40, .path = kPath6});
  setRow(6, 0, 40, 200000);
  // Set after setRow, which resets every serial to -7.
  w.frags->FragSerial[6] = 42;
  w.Text16.setText(QStringLiteral(" 6"));
}

void ExportTest::putSector(std::uint64_t sector, std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
  // Zero-filled, so each byte not named stays 0; every offset must be below 512.
  std::array<std::uint8_t, 512> s{};
  for (const auto& [at, value] : bytes) s[at] = value;
  image->writeAt(sector, s);
}

void ExportTest::addRunListRow(const QString& first, const QString& last, const QString& start, const QString& end) {
  w.aserty.addRow({first, {last, start, end}});
}

DecodedExport ExportTest::decode(const ReportFileNames& names, ReportExporter exporter, int rowFields,
                                 ListLineEnd listEnd) const {
  return decodeExport(localPaths(names), w.CaptionTag, defaultReportKeyConstants(exporter), rowFields, listEnd);
}

// Only files are listed, so an empty list means no export wrote a file there.
QStringList ExportTest::filesInDriveC() const { return QDir(driveC.path()).entryList(QDir::Files); }

}  // namespace fendral::test
