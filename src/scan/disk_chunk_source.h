#pragma once
// The chunks of a sweep read through a device layer, around the sectors that
// fail: a damaged disk fails reads, and the sweep goes on with every sector
// that reads, but the user must be told which did not. A source that simply
// ends before the end sector is told apart: that is no damage.
#include <QString>

#include <atomic>

#include "scan/chunk_source.h"
#include "sources/unreadable_sectors.h"

namespace fendral {

class DiskAccess;

class DiskChunkSource : public ChunkSource {
 public:
  // endSector: bytes at or beyond it are never looked at, so a read that ends
  // there (the last pages of a source run past its end) is whole. source: the
  // source text, for the messages. The disk's source must be open. A read
  // around bad sectors ends at its next step once `abandoned` is set (the
  // window closing while the sweep waits for the read).
  DiskChunkSource(DiskAccess& disk, double endSector, QString source,
                  const std::atomic<bool>* abandoned = nullptr);
  void seekToSector(double sector) override;
  std::size_t read(std::span<std::uint8_t> bytes) override;
  void willRead(double sector, std::size_t bytes) override;

  // Reads that met sectors they could not read, or could not be made at all
  // (a sector that cannot be reached), and the device layer's text of the first.
  int faultyReads() const { return faultyReads_; }
  const QString& firstFault() const { return firstFault_; }
  // The sectors the sweep looks at that could not be read or were skipped:
  // they were swept as zeros.
  UnreadableSectors unreadable() const;
  // Those of them never tried: they lie inside a bad area, between its probes.
  UnreadableSectors skipped() const;
  // The sweep looks at sectors up to this one, past the end sector (the
  // cluster sweep reads whole chunks from its start); by default the end sector.
  void lookAtSectorsBefore(double sector) { lookedAtEnd_ = sector; }
  // The sector at which the source ended before the end sector; -1 when it did not.
  double sourceEnd() const { return sourceEnd_; }
  // The source's whole sectors as it measured when the sweep began; -1 when it
  // could not be measured.
  double sourceSectors() const { return sourceSectors_; }

 private:
  DiskAccess& disk_;
  const std::atomic<bool>* abandoned_;
  double endSector_;
  double lookedAtEnd_;
  std::int64_t lostLookedAt_ = 0;  // unreadable sectors the sweep looks at, as last counted
  QString source_;
  double sector_ = 0;
  bool placed_ = true;  // the last move reached sector_
  void fault(const QString& why);
  std::int64_t lookedAtEnd() const;

  int faultyReads_ = 0;
  QString firstFault_;
  double sourceEnd_ = -1;
  double sourceSectors_ = -1;
};

}  // namespace fendral
