#pragma once
// Identification of a physical drive for the source list.
#include <QString>

#include <cstdint>

namespace fendral {

class SystemTree;

struct DriveDescriptor {
  bool Valid = false;
  std::int32_t BusType = 0;  // always 0 (unknown) on Linux: nothing reads it
  bool Removable = false;
  QString Vendor;
  QString Product;
  QString Revision;
};

// The drive a name such as "PhysicalDrive0" stands for: valid when the whole
// disk and its device file exist; vendor, model and revision from its sysfs
// device folder, removable from its removable flag. Opens nothing.
DriveDescriptor GetDriveDescriptor(const SystemTree& tree, const QString& name);
// A NUL-terminated text (UTF-8) with leading and trailing blanks removed; empty for null.
QString PtrToTrimStr(const char* text);
// The text without its leading and trailing blanks (other white space stays).
QString trimBlanks(const QString& text);

}  // namespace fendral
