#include <array>

#include "sources/sector_hex.h"
#include "window/dfgh.h"

namespace fendral {

QString dfgh::ReadSectorHex(const QString& source, double sector) {
  std::array<std::uint8_t, kSectorBytes> buffer{};
  disk.clearError();
  disk.OpenDisk(QStringLiteral("\\\\.\\") + source);
  disk.GetDiskGeometry();
  // A sector the handle cannot move to is not read: zeros, the reason in disk.lastError().
  std::int32_t bytesRead = 0;
  if (disk.SeekToSector(sector)) disk.ReadBytes(kSectorBytes, buffer.data(), bytesRead);
  disk.CloseDisk();
  return sectorHex(buffer);
}

}  // namespace fendral
