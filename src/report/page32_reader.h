#pragma once
// Reads the database file path out of page 32 for the report, through an access
// of its own: a report called at a batch hand-over must leave the scan's handle
// (dfgh::disk) open and where it was, since the scan reads on from it.
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sources/disk_access.h"
#include "sources/unreadable_sectors.h"
#include "sources/variant.h"

namespace fendral {

class SystemTree;

class Page32Reader {
 public:
  // sourceText as the source box holds it ("C:", "\\.\PhysicalDrive0", an image path).
  Page32Reader(const SystemTree& tree, QString sourceText, Variant variant);
  ~Page32Reader();
  Page32Reader(const Page32Reader&) = delete;
  Page32Reader& operator=(const Page32Reader&) = delete;

  // h_to_path of the sectors `sector` and `sector` + 1 joined, first sector first;
  // a sector that cannot be read counts as zero bytes, so a path ends where it
  // begins. The source is opened at the first call and stays open until close().
  QString pathAt(double sector);
  // Any other bytes a report reads, from `sector` on: returns how many were
  // delivered (the rest of `out` keeps its contents); `why` is the reason when
  // the source could not be opened or read (a source that simply ends is no
  // failure). The bytes are read around the sectors that fail: they are
  // zeros, counted as delivered, and `why` says why the first failed; goOn is
  // asked between those reads. Opens the source as pathAt does.
  std::size_t readAt(double sector, std::span<std::uint8_t> out, QString& why, const CarefulReader::GoOn& goOn = {});
  void close();

  // Reads of the source that failed since the reader was made: those the
  // system failed, and those that could not be made (no source, a sector out
  // of reach); why the first failed; the sectors read as zeros.
  std::int64_t failedReads() const;
  const QString& firstFailure() const { return firstFailure_; }
  UnreadableSectors unreadable() const;
  // Those of them never tried: they lie inside a bad area, between its probes.
  UnreadableSectors skipped() const;

  // Calls of pathAt for which a sector could not be read: those whose path
  // came out empty, those that found one all the same (it may lack what the
  // unread sector held), and why the first read failed.
  struct UnreadPaths {
    std::int64_t empty = 0;
    std::int64_t partial = 0;
    QString firstError;
  };
  const UnreadPaths& unreadPaths() const { return unreadPaths_; }

 private:
  // Opens the source at the first use; the reason it could not be opened stays in openError_.
  void openOnce();
  void noteFailure(const QString& why);

  DiskAccess access_;
  QString sourceText_;
  Variant variant_;
  bool opened_ = false;
  QString openError_;
  UnreadPaths unreadPaths_;
  // Of the sources opened and closed before, and of the reads never made.
  std::int64_t failedReads_ = 0;
  UnreadableSectors unreadable_;
  UnreadableSectors skipped_;
  QString firstFailure_;
};

// The reads of a report that failed, from all its readers: how many, why the
// first did, and the sectors read as zeros.
struct ReadFaults {
  std::int64_t count = 0;
  QString first;
  UnreadableSectors sectors;
  UnreadableSectors skipped;  // those of them never tried
  // The failed reads of a reader, closed or open.
  void add(const Page32Reader& reader);
};

// The sector at `sector` as a report's header tests look at it: zeros for what
// could not be read.
std::array<std::uint8_t, kSectorBytes> readSector(Page32Reader& source, double sector);

}  // namespace fendral
