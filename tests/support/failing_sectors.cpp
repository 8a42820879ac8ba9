#include "support/failing_sectors.h"

#include <algorithm>
#include <cerrno>

#include "sources/disk_geometry.h"
#include "sources/posix/device_file.h"

namespace fendral::test {

FailingSectors::FailingSectors(std::vector<SectorRange> failing) : state_(std::make_shared<State>()) {
  state_->failing = std::move(failing);
}

SystemTree::SourceReader FailingSectors::reader() const {
  return [state = state_](int fd, std::int64_t offset, std::uint8_t* buffer, std::size_t count, std::size_t& got,
                          int& errorNumber) {
    ++state->reads;
    const std::int64_t end = offset + static_cast<std::int64_t>(count);
    std::int64_t firstBad = end;
    for (const SectorRange& r : state->failing) {
      const std::int64_t from = std::max(offset, r.first * kSectorBytes);
      if (from < std::min(end, r.end * kSectorBytes)) firstBad = std::min(firstBad, from);
    }
    const bool ok = posix::readAt(fd, offset, buffer, static_cast<std::size_t>(firstBad - offset), got, errorNumber);
    // A source that ends before the failing sector simply ends.
    if (!ok || firstBad == end || static_cast<std::int64_t>(got) < firstBad - offset) return ok;
    ++state->failed;
    errorNumber = EIO;
    return false;
  };
}

SystemTree FailingSectors::tree(const QString& root) const {
  SystemTree tree(root);
  tree.setSourceReader(reader());
  return tree;
}

}  // namespace fendral::test
