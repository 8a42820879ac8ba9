#include "sources/disk_access.h"

#include "sources/posix/system_tree.h"

namespace fendral {

// Placeholder until the device layer lands.
DiskAccess::DiskAccess(const SystemTree& tree) : tree_(tree) {}
DiskAccess::~DiskAccess() = default;
bool DiskAccess::OpenDisk(const QString&) { hDisk = -1; return false; }
bool DiskAccess::CloseDisk() { return false; }
bool DiskAccess::GetDiskGeometry() { return false; }
bool DiskAccess::ReadBytes(std::int32_t, std::uint8_t*, std::int32_t& bytesRead) { bytesRead = 0; return false; }
void DiskAccess::SeekToSector(double) {}
std::int64_t DiskAccess::position() const { return -1; }

}  // namespace fendral
