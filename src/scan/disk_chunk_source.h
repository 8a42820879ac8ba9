#pragma once
// The by-sector sweep's chunks read through a device layer, counting the reads
// that stop before the end sector: a damaged disk reads short or fails, and
// the sweep goes on, but the user must be told.
#include <QString>

#include "scan/chunk_source.h"

namespace fendral {

class DiskAccess;

class DiskChunkSource : public ChunkSource {
 public:
  // endSector: bytes at or beyond it are never looked at, so a read that ends
  // there (the last pages of a source run past its end) is whole. source: the
  // source text, for the messages.
  DiskChunkSource(DiskAccess& disk, double endSector, QString source);
  void seekToSector(double sector) override;
  std::size_t read(std::span<std::uint8_t> bytes) override;

  int faultyReads() const { return faultyReads_; }
  // The device layer's text of the first faulty read, or where the source ended.
  const QString& firstFault() const { return firstFault_; }

 private:
  DiskAccess& disk_;
  double endSector_;
  QString source_;
  double sector_ = 0;
  int faultyReads_ = 0;
  QString firstFault_;
};

}  // namespace fendral
