#include "report/page32_reader.h"

#include <array>

#include "sources/path_reader.h"
#include "sources/sector_hex.h"

namespace fendral {

namespace {

void addSectors(UnreadableSectors& to, const UnreadableSectors& from) {
  for (const SectorRange& r : from.ranges()) to.add(r.first, r.end);
}

}  // namespace

Page32Reader::Page32Reader(const SystemTree& tree, QString sourceText, Variant variant)
    : access_(tree), sourceText_(std::move(sourceText)), variant_(variant) {}

Page32Reader::~Page32Reader() { close(); }

void Page32Reader::close() {
  if (opened_ && access_.hDisk >= 0) {
    // What the access knows of its source goes with it.
    failedReads_ += access_.failedReads();
    addSectors(unreadable_, access_.unreadable());
    addSectors(skipped_, access_.skipped());
    access_.CloseDisk();
  }
  opened_ = false;
}

void Page32Reader::openOnce() {
  if (opened_) return;
  opened_ = true;
  access_.clearError();
  if (!access_.OpenDisk(QStringLiteral("\\\\.\\") + sourceText_)) openError_ = access_.lastError();
}

void Page32Reader::noteFailure(const QString& why) {
  if (firstFailure_.isEmpty()) firstFailure_ = why;
}

std::size_t Page32Reader::readAt(double sector, std::span<std::uint8_t> out, QString& why,
                                 const CarefulReader::GoOn& goOn) {
  const auto notMade = [&](const QString& reason) {
    why = reason;
    ++failedReads_;
    noteFailure(why);
    return std::size_t{0};
  };
  openOnce();
  if (!openError_.isEmpty()) return notMade(openError_);
  access_.clearError();
  // A refused move (a negative sector) leaves the position where the last read ended: read nothing then.
  if (!access_.SeekToSector(sector)) return notMade(access_.lastError());
  // A bad sector costs that sector alone, and is not read again.
  const CarefulReader::Result read = access_.ReadBytesAround(out, goOn);
  why = access_.lastError();
  if (!why.isEmpty()) noteFailure(why);
  return read.delivered;
}

// A closed access knows no source: only what close() kept counts then.
std::int64_t Page32Reader::failedReads() const { return failedReads_ + access_.failedReads(); }

UnreadableSectors Page32Reader::unreadable() const {
  UnreadableSectors all = unreadable_;
  addSectors(all, access_.unreadable());
  return all;
}

UnreadableSectors Page32Reader::skipped() const {
  UnreadableSectors all = skipped_;
  addSectors(all, access_.skipped());
  return all;
}

QString Page32Reader::pathAt(double sector) {
  std::array<std::uint8_t, 2 * kSectorBytes> page{};
  QString why;
  for (int k = 0; k < 2; ++k) {
    QString error;
    readAt(sector + k, std::span(page).subspan(k * kSectorBytes, kSectorBytes), error);
    if (why.isEmpty()) why = error;
    if (!openError_.isEmpty()) break;  // one read that cannot be made says it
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

void ReadFaults::add(const Page32Reader& reader) {
  count += reader.failedReads();
  if (first.isEmpty()) first = reader.firstFailure();
  addSectors(sectors, reader.unreadable());
  addSectors(skipped, reader.skipped());
}

std::array<std::uint8_t, kSectorBytes> readSector(Page32Reader& source, double sector) {
  std::array<std::uint8_t, kSectorBytes> bytes{};
  QString why;
  source.readAt(sector, bytes, why);
  return bytes;
}

}  // namespace fendral
