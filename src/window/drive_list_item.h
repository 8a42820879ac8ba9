#pragma once
// The source list's entry of a physical drive, which the source choice takes apart again.
#include <QChar>
#include <QString>

#include <cstdint>

#include "sources/posix/drive_descriptor.h"

namespace fendral {

// Joins the eight fields of an entry.
inline constexpr QChar kDriveListSeparator{1};

// "\\.\PhysicalDrive<number>", "TotalSectors:", the sector count, "SCSI", the
// model (vendor, product and revision, blanks trimmed at both ends), "Capacity:",
// the count in GiB in the pattern "#.#0", "GiB".
QString DriveListItem(int number, std::int64_t sectors, const DriveDescriptor& drive);

}  // namespace fendral
