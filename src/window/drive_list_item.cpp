/*
 * Builds the source list's entry for one physical drive: eight fields joined by
 * kDriveListSeparator, holding the device path, the sector count, the model text with blanks
 * trimmed and the capacity in GiB.
 */
#include "window/drive_list_item.h"

#include <QStringList>

#include "sources/number_texts.h"

namespace fendral {

namespace {

// 2^30 / 2097152 = 512 bytes a sector, so a drive of 4194304 sectors shows as 2 GiB.
constexpr double kSectorsPerGiB = 2097152;

}  // namespace

QString DriveListItem(int number, std::int64_t sectors, const DriveDescriptor& drive) {
  const double count = static_cast<double>(sectors);
  const QString model =
      trimBlanks(drive.Vendor + QLatin1Char(' ') + drive.Product + QLatin1Char(' ') + drive.Revision);
  return QStringList{QStringLiteral("\\\\.\\PhysicalDrive") + QString::number(number),
                     QStringLiteral("TotalSectors:"),
                     decimalText(count),
                     QStringLiteral("SCSI"),
                     model,
                     QStringLiteral("Capacity:"),
                     capacityText(count / kSectorsPerGiB),
                     QStringLiteral("GiB")}
      .join(kDriveListSeparator);
}

}  // namespace fendral
