#pragma once
// The probes of the older page listers: one 512-byte read per probe, then a
// forward move of a fixed byte count from where the read left the handle. So
// a read that delivers n < 512 bytes makes every later probe start 512 - n
// bytes earlier. The reader gives exactly the bytes those reads give at the
// positions those moves reach, while reading the source in large blocks:
// one system call per probe would cost more than the probe's test. Bytes a
// read does not deliver are zero, never the bytes of an earlier probe.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "scan/lister_page_test.h"

namespace fendral {

struct SourceRead {
  std::size_t got = 0;
  // The read stopped on an error; otherwise fewer bytes than asked mean the source ends there.
  bool failed = false;
};

// Where the probes' bytes come from: the lister's own access to its source,
// or memory in tests.
class ProbeSource {
 public:
  virtual ~ProbeSource() = default;
  // The byte at which reads start after SeekToSector (sector) on a fresh handle.
  virtual std::int64_t startAt(double sector) = 0;
  // Reads up to bytes.size() bytes from byte `at` on.
  virtual SourceRead readAt(std::int64_t at, std::span<std::uint8_t> bytes) = 0;
};

inline constexpr std::size_t PROBE_BLOCK_BYTES = std::size_t{4} << 20;

class ProbeReader {
 public:
  // start: the byte of the first read; moveBytes: the move after every read;
  // lastByte: no block is read past it unless a probe needs the bytes (a
  // damaged disk can take long over sectors that no probe wants).
  ProbeReader(ProbeSource& source, std::int64_t start, std::int64_t moveBytes,
              std::int64_t lastByte = std::numeric_limits<std::int64_t>::max(), std::size_t blockBytes = PROBE_BLOCK_BYTES);

  // Reads the next probe. The span stays valid until the next call.
  Probe next();
  // Of the last probe: the byte its read started at, the bytes it delivered,
  // and whether the read failed.
  std::int64_t probeStart() const { return probeStart_; }
  std::int32_t delivered() const { return delivered_; }
  bool failed() const { return failed_; }

 private:
  // Copies what [at, at + got) of the block holds into the probe, zeros after it.
  Probe partial(std::int64_t at, std::size_t got);
  Probe direct(std::int64_t at);

  ProbeSource& source_;
  std::int64_t position_;
  std::int64_t move_;
  std::int64_t lastByte_;
  std::vector<std::uint8_t> block_;
  std::int64_t blockStart_ = 0;
  std::size_t blockGot_ = 0;
  // Where the source ends, once a read has met its end.
  std::int64_t end_ = -1;
  std::vector<std::uint8_t> probe_;
  std::int64_t probeStart_ = 0;
  std::int32_t delivered_ = 0;
  bool failed_ = false;
};

}  // namespace fendral
