#include "support/failing_sectors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "sources/disk_geometry.h"
#include "sources/posix/device_file.h"

namespace fendral::test {

namespace {

constexpr int kReopenedFrom = 900;

std::int64_t alignDown(std::int64_t at, std::int64_t unit) { return at / unit * unit; }

// The first byte of [offset, end) whose `unit` (aligned) holds a failing sector; end when none does.
std::int64_t firstFailingUnit(const std::vector<SectorRange>& failing, std::int64_t offset, std::int64_t end,
                              std::int64_t unit) {
  std::int64_t first = end;
  for (const SectorRange& r : failing) {
    const std::int64_t from = alignDown(r.first * kSectorBytes, unit);
    const std::int64_t to = alignDown(r.end * kSectorBytes + unit - 1, unit);
    if (from < end && to > offset) first = std::min(first, std::max(offset, from));
  }
  return first;
}

}  // namespace

FailingSectors::FailingSectors(std::vector<SectorRange> failing, Disk disk) : state_(std::make_shared<State>()) {
  state_->failing = std::move(failing);
  state_->disk = disk;
}

SystemTree::SourceReader FailingSectors::reader() const {
  return [state = state_](const SystemTree::SourceRead& read, std::size_t& got, int& errorNumber) {
    ++state->reads;
    bool readAhead = false;
    {
      const std::lock_guard lock(state->mutex);
      readAhead = read.directAlign == 0 && !state->noReadAhead.contains(read.fd);
    }
    // Sectors past the end of the file do not fail: the source ends before them.
    int sizeError = 0;
    const std::int64_t fileEnd = static_cast<std::int64_t>(posix::sourceBytes(read.fd, sizeError).value_or(0));
    const std::int64_t end = std::min(read.offset + static_cast<std::int64_t>(read.count), fileEnd);
    const std::int64_t unit = read.directAlign > 0 ? std::max<std::int64_t>(kSectorBytes, state->disk.blockBytes)
                              : readAhead          ? state->disk.folioBytes
                                                   : kPageBytes;
    const std::int64_t firstBad = firstFailingUnit(state->failing, read.offset, end, unit);
    if (firstBad >= end) return posix::readAt(read.fd, read.offset, read.buffer, read.count, got, errorNumber);
    // A direct read that fails delivers nothing; a cached one the pages before.
    const std::int64_t deliver = read.directAlign > 0 ? read.offset : firstBad;
    if (!posix::readAt(read.fd, read.offset, read.buffer, static_cast<std::size_t>(deliver - read.offset), got,
                       errorNumber))
      return false;
    got = static_cast<std::size_t>(deliver - read.offset);
    ++state->failed;
    if (readAhead) {
      ++state->cachedFailed;
      // The read-ahead of the folio fails, then every page of it is tried alone.
      state->deviceFailed += 1 + state->disk.folioBytes / kPageBytes;
    } else {
      ++state->deviceFailed;
    }
    errorNumber = EIO;
    return false;
  };
}

void FailingSectors::attachTo(SystemTree& tree) const {
  tree.setSourceReader(reader());
  // The reopened source is the same file: which reads go past the cache
  // the device layer says with each read.
  tree.setSourceReopener([state = state_](int fd, bool direct, int& errorNumber) {
    // Far above the descriptors the program opens, which take the lowest free
    // number: a source opened later never takes the number of one reopened here.
    const int again = ::fcntl(fd, F_DUPFD_CLOEXEC, kReopenedFrom);
    if (again < 0) {
      errorNumber = errno;
      return again;
    }
    const std::lock_guard lock(state->mutex);
    if (direct)
      state->noReadAhead.erase(again);
    else
      state->noReadAhead.insert(again);
    return again;
  });
  if (state_->disk.blockBytes > 0)
    tree.setBlockSizer([bytes = state_->disk.blockBytes](int) { return bytes; });
}

SystemTree FailingSectors::tree(const QString& root) const {
  SystemTree tree(root);
  attachTo(tree);
  return tree;
}

}  // namespace fendral::test
