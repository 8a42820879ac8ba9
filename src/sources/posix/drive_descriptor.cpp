#include "sources/posix/drive_descriptor.h"

#include <sys/stat.h>

#include "sources/posix/system_tree.h"

namespace fendral {

QString PtrToTrimStr(const char* text) { return text ? trimBlanks(QString::fromUtf8(text)) : QString(); }

QString trimBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype end = text.size();
  while (first < end && text[first] == QLatin1Char(' ')) ++first;
  while (end > first && text[end - 1] == QLatin1Char(' ')) --end;
  return text.mid(first, end - first);
}

DriveDescriptor GetDriveDescriptor(const SystemTree& tree, const QString& name) {
  DriveDescriptor d;
  const auto disk = tree.resolve(QStringLiteral("\\\\.\\") + name);
  struct stat st {};
  if (!disk || disk->diskName.isEmpty() || ::stat(disk->file.toUtf8().constData(), &st) != 0) return d;

  const auto text = [&](const char* attribute) {
    const auto bytes = tree.diskAttribute(disk->diskName, QString::fromLatin1(attribute));
    return bytes ? PtrToTrimStr(bytes->constData()) : QString();
  };
  d.Valid = true;
  d.Removable = text("removable") == QLatin1String("1");
  d.Product = text("device/model");
  // NVMe controllers name their revision firmware_rev.
  d.Revision = tree.diskAttribute(disk->diskName, QStringLiteral("device/rev")) ? text("device/rev")
                                                                                 : text("device/firmware_rev");
  d.Vendor = text("device/vendor");
  return d;
}

}  // namespace fendral
