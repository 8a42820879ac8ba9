#pragma once
// The listers' probes read through a device layer (an access of their own, so
// that no other handler can close or move it): every read starts with a move
// to its byte, so the reads need not follow one another.
#include <QString>

#include "scan/probe_reader.h"

namespace fendral {

class DiskAccess;

class DiskProbeSource : public ProbeSource {
 public:
  explicit DiskProbeSource(DiskAccess& disk) : disk_(disk) {}
  std::int64_t startAt(double sector) override;
  SourceRead readAt(std::int64_t at, std::span<std::uint8_t> bytes) override;

  // The device layer's text of the first read that failed; empty when none did.
  const QString& firstFault() const { return firstFault_; }

 private:
  DiskAccess& disk_;
  QString firstFault_;
};

}  // namespace fendral
