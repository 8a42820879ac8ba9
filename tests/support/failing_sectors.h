#pragma once
// A disk whose chosen sectors cannot be read, put in the place of the device
// file, failing as Linux makes it fail. A read through the system's cache
// fails once it touches the cache's folio (128 KiB, aligned) of a bad sector:
// it delivers the bytes of the folios before, then fails with EIO, and each
// such failure costs the device a read-ahead and a retry of every 4 KiB page
// of the folio. A read past the cache (direct) fails only when it touches a
// bad sector, delivers nothing then, and costs the device one read; so does a
// cached read with read-ahead off, at the granularity of a 4 KiB page. It
// counts the reads the program makes and the failed reads that reach the
// device, so that a test can tell what reading around them cost.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "sources/posix/system_tree.h"
#include "sources/unreadable_sectors.h"

namespace fendral::test {

class FailingSectors {
 public:
  struct Disk {
    std::int64_t folioBytes = 128 * 1024;
    // The logical block size the device says it has; 0: what the file is.
    std::int64_t blockBytes = 0;
  };
  static constexpr std::int64_t kPageBytes = 4096;

  explicit FailingSectors(std::vector<SectorRange> failing = {}) : FailingSectors(std::move(failing), Disk{}) {}
  FailingSectors(std::vector<SectorRange> failing, Disk disk);

  // For SystemTree::setSourceReader; it shares this object's counts.
  SystemTree::SourceReader reader() const;
  // Puts this disk in the place of every source the tree opens.
  void attachTo(SystemTree& tree) const;
  // A tree at `root` that reads through this disk.
  SystemTree tree(const QString& root = QStringLiteral("/")) const;

  // Reads the program made, and those of them that failed.
  std::int64_t reads() const { return state_->reads.load(); }
  std::int64_t failedReads() const { return state_->failed.load(); }
  // Failed reads of the device those cost.
  std::int64_t deviceFailedReads() const { return state_->deviceFailed.load(); }
  // Failed reads made through the system's cache with its read-ahead on.
  std::int64_t cachedFailedReads() const { return state_->cachedFailed.load(); }

 private:
  struct State {
    std::vector<SectorRange> failing;
    Disk disk;
    std::atomic<std::int64_t> reads{0};
    std::atomic<std::int64_t> failed{0};
    std::atomic<std::int64_t> deviceFailed{0};
    std::atomic<std::int64_t> cachedFailed{0};
    std::mutex mutex;
    std::set<int> noReadAhead;  // descriptors reopened to read with read-ahead off
  };
  std::shared_ptr<State> state_;
};

}  // namespace fendral::test
