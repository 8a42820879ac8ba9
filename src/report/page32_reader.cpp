#include "report/page32_reader.h"

#include <array>

#include "sources/path_reader.h"
#include "sources/sector_hex.h"

namespace fendral {

Page32Reader::Page32Reader(const SystemTree& tree, QString sourceText, Variant variant)
    : access_(tree), sourceText_(std::move(sourceText)), variant_(variant) {}

Page32Reader::~Page32Reader() { close(); }

void Page32Reader::close() {
  if (opened_ && access_.hDisk >= 0) access_.CloseDisk();
  opened_ = false;
}

QString Page32Reader::readSector(double sector, std::uint8_t* out) {
  access_.clearError();
  access_.SeekToSector(sector);
  // A refused move leaves the position where the last read ended: read nothing then.
  if (!access_.lastError().isEmpty()) return access_.lastError();
  std::int32_t bytesRead = 0;
  access_.ReadBytes(kSectorBytes, out, bytesRead);
  return access_.lastError();
}

QString Page32Reader::pathAt(double sector) {
  if (!opened_) {
    opened_ = true;
    access_.clearError();
    if (!access_.OpenDisk(QStringLiteral("\\\\.\\") + sourceText_)) openError_ = access_.lastError();
  }
  std::array<std::uint8_t, 2 * kSectorBytes> page{};
  QString why = openError_;
  for (int k = 0; k < 2 && openError_.isEmpty(); ++k) {
    const QString error = readSector(sector + k, page.data() + k * kSectorBytes);
    if (why.isEmpty()) why = error;
  }
  if (!why.isEmpty()) {
    ++failedPages_;
    if (firstError_.isEmpty()) firstError_ = why;
  }
  return pathFromPageBytes(page, variant_);
}

}  // namespace fendral
