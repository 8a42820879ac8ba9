#pragma once
// The listers' probes read through a device layer (an access of their own, so
// that no other handler can close or move it): every read starts with a move
// to its byte, so the reads need not follow one another. A block of probes is
// read around the sectors that fail; a probe's own read of one sector is not.
#include <QString>

#include "scan/probe_reader.h"
#include "sources/careful_read.h"

namespace fendral {

class DiskAccess;

class DiskProbeSource : public ProbeSource {
 public:
  // goOn: asked between the reads around failing sectors (they may take
  // seconds each); false ends the read where it stands, as a failed one, and
  // no read after it reaches the source.
  explicit DiskProbeSource(DiskAccess& disk, CarefulReader::GoOn goOn = {}) : disk_(disk), goOn_(std::move(goOn)) {}
  std::int64_t startAt(double sector) override;
  SourceRead readAt(std::int64_t at, std::span<std::uint8_t> bytes) override;

  // The device layer's text of the first read that failed; empty when none did.
  const QString& firstFault() const { return firstFault_; }

 private:
  DiskAccess& disk_;
  CarefulReader::GoOn goOn_;
  bool stopped_ = false;
  QString firstFault_;
};

}  // namespace fendral
