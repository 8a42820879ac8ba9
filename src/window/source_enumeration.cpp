#include "window/dfgh.h"

namespace fendral {

void dfgh::SetDisk() {
  for (const LogicalDrive& d : tree().logicalDrives()) Combo1.addItem(d.letter);
  Combo1.select(0);
}

std::int64_t dfgh::GetTotalSectors(const QString& path) {
  disk.OpenDisk(path);
  std::int64_t count = 0;
  if (disk.GetDiskGeometry()) {
    // The full 64-bit product: the same as the 32-bit Cylinders x tracks product
    // below 2^31, and still the drive's count above it.
    const DISK_GEOMETRY& g = disk.DiskGeometry;
    count = g.Cylinders * g.TracksPerCylinder * g.SectorsPerTrack;
  } else {
    // A disk this user may not open still has a known size; another drive's
    // count would be a wrong one.
    count = static_cast<std::int64_t>(tree().wholeDiskSectors(path).value_or(0));
  }
  disk.CloseDisk();
  return count;
}

void dfgh::ShowDrive1Sectors() { Text2 = QString::number(GetTotalSectors(QStringLiteral("\\\\.\\PHYSICALDRIVE1"))); }

}  // namespace fendral
