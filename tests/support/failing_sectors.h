#pragma once
// A disk whose chosen sectors cannot be read, put in the place of the device
// file: a read delivers the bytes before the first failing sector it meets,
// then fails with EIO, as a damaged disk read through the system does. It
// counts the reads, so that a test can tell what reading around them cost.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "sources/posix/system_tree.h"
#include "sources/unreadable_sectors.h"

namespace fendral::test {

class FailingSectors {
 public:
  explicit FailingSectors(std::vector<SectorRange> failing = {});

  // For SystemTree::setSourceReader; it shares this object's counts.
  SystemTree::SourceReader reader() const;
  // A tree at `root` that reads through reader().
  SystemTree tree(const QString& root = QStringLiteral("/")) const;

  std::int64_t reads() const { return state_->reads.load(); }
  std::int64_t failedReads() const { return state_->failed.load(); }

 private:
  struct State {
    std::vector<SectorRange> failing;
    std::atomic<std::int64_t> reads{0};
    std::atomic<std::int64_t> failed{0};
  };
  std::shared_ptr<State> state_;
};

}  // namespace fendral::test
