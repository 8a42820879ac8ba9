#include "report/page32_reader.h"

#include <algorithm>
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

void Page32Reader::openOnce() {
  if (opened_) return;
  opened_ = true;
  access_.clearError();
  if (!access_.OpenDisk(QStringLiteral("\\\\.\\") + sourceText_)) openError_ = access_.lastError();
}

std::size_t Page32Reader::readAt(double sector, std::span<std::uint8_t> out, QString& why,
                                 const CarefulReader::GoOn& goOn) {
  openOnce();
  if (!openError_.isEmpty()) {
    why = openError_;
    return 0;
  }
  access_.clearError();
  // A refused move (a negative sector) leaves the position where the last read ended: read nothing then.
  if (!access_.SeekToSector(sector)) {
    why = access_.lastError();
    return 0;
  }
  if (out.size() > kSectorBytes) {
    // A page is read around its sectors that fail: a bad sector costs that sector alone.
    const CarefulReader::Result read = access_.ReadBytesAround(out, goOn);
    why = access_.lastError();
    return read.delivered;
  }
  std::int32_t got = 0;
  access_.ReadBytes(static_cast<std::int32_t>(out.size()), out.data(), got);
  why = access_.lastError();
  return static_cast<std::size_t>(std::max(got, 0));
}

QString Page32Reader::pathAt(double sector) {
  openOnce();
  std::array<std::uint8_t, 2 * kSectorBytes> page{};
  QString why = openError_;
  for (int k = 0; k < 2 && openError_.isEmpty(); ++k) {
    QString error;
    readAt(sector + k, std::span(page).subspan(k * kSectorBytes, kSectorBytes), error);
    if (why.isEmpty()) why = error;
  }
  QString path = pathFromPageBytes(page, variant_);
  if (!why.isEmpty()) {
    if (path.isEmpty())
      ++unreadPaths_.empty;
    else
      ++unreadPaths_.partial;
    if (unreadPaths_.firstError.isEmpty()) unreadPaths_.firstError = why;
  }
  return path;
}

void ReadFaults::note(const QString& why) {
  if (why.isEmpty()) return;
  ++count;
  if (first.isEmpty()) first = why;
}

void ReadFaults::addPathReads(const Page32Reader& reader) {
  count += reader.unreadPaths().empty + reader.unreadPaths().partial;
  if (first.isEmpty()) first = reader.unreadPaths().firstError;
}

std::array<std::uint8_t, kSectorBytes> readSector(Page32Reader& source, double sector, ReadFaults& faults) {
  std::array<std::uint8_t, kSectorBytes> bytes{};
  QString why;
  source.readAt(sector, bytes, why);
  faults.note(why);
  return bytes;
}

}  // namespace fendral
