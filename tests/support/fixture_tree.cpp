/*
 * Builds a fake root for drive tests inside a temporary folder, and every absolute path given is
 * placed under that folder by path(). The constructor leaves an empty mount table at
 * /proc/self/mounts; addVolume and addMountLine append to it in call order, and addDisk writes
 * /sys/block text files plus a device image. tree() hands out a SystemTree rooted at the folder.
 * Sizes set with setVolumeBytes sit in a map that the fixture and every handed-out tree share, so
 * sizes set later still reach trees made earlier.
 */
#include "support/fixture_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include "support/disk_image.h"

namespace fendral::test {

FixtureTree::FixtureTree() {
  // Throws rather than let a test build its tree under a folder that does not exist.
  if (!dir_.isValid()) throw std::runtime_error("cannot make a temporary folder");
  // An empty mount table: no drive letters until volumes are added.
  QDir().mkpath(path(QStringLiteral("/proc/self")));
  // Opening for writing alone creates the file empty; it closes when `table` goes out of scope.
  QFile table(path(QStringLiteral("/proc/self/mounts")));
  if (!table.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the mount table");
}

SystemTree FixtureTree::tree() const {
  SystemTree t(root());
  // The lambda holds its own copy of the shared_ptr, so the tree keeps the map alive and sees
  // later changes. A stored nullopt is returned as is, which makes a mount point unmeasurable;
  // only folders missing from the map fall back to fileSystemTotalBytes.
  t.setVolumeSizer([sizes = volumeBytes_](const QString& folder) {
    const auto it = sizes->find(folder);
    return it != sizes->end() ? it->second : fileSystemTotalBytes(folder);
  });
  return t;
}

// The key is the root-prefixed path; a second call for the same mount point replaces the first
// value.
void FixtureTree::setVolumeBytes(const QString& mountPoint, std::optional<std::uint64_t> bytes) {
  (*volumeBytes_)[path(mountPoint)] = bytes;
}

void FixtureTree::writeText(const QString& absolutePath, const QString& text) const {
  const QString file = path(absolutePath);
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  // write returns -1 on failure; the text gets a '\n' and is stored as UTF-8, and Truncate drops
  // any earlier content.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write((text + QLatin1Char('\n')).toUtf8()) < 0)
    throw std::runtime_error(("cannot write " + file).toStdString());
}

void FixtureTree::addMountLine(const QString& line) {
  QFile f(path(QStringLiteral("/proc/self/mounts")));
  if (!f.open(QIODevice::Append) || f.write((line + QLatin1Char('\n')).toUtf8()) < 0)
    throw std::runtime_error("cannot write the mount table");
}

void FixtureTree::addVolume(const QString& device, const QString& mountPoint, std::uint64_t bytes) {
  const QString file = path(device);
  // An existing device file is kept as it is, and `bytes` is then ignored, so several mount lines
  // can name one device.
  if (!QFileInfo::exists(file)) {
    QDir().mkpath(QFileInfo(file).path());
    DiskImage(file, bytes);
  }
  QDir().mkpath(path(mountPoint));
  // The mount line names the device and mount point as given, without the root prefix, as the real
  // table would.
  addMountLine(device + QLatin1Char(' ') + mountPoint + QStringLiteral(" ext4 rw,relatime 0 0"));
}

void FixtureTree::addDisk(const QString& name, std::uint64_t sectors, const QString& vendor, const QString& model,
                          const QString& revision, bool removable) {
  const QString sys = QStringLiteral("/sys/block/") + name;
  writeText(sys + QStringLiteral("/device/vendor"), vendor);
  writeText(sys + QStringLiteral("/device/model"), model);
  writeText(sys + QStringLiteral("/device/rev"), revision);
  writeText(sys + QStringLiteral("/removable"), removable ? QStringLiteral("1") : QStringLiteral("0"));
  writeText(sys + QStringLiteral("/size"), QString::number(sectors));
  QDir().mkpath(path(QStringLiteral("/dev")));
  // The image holds sectors × 512 bytes, e.g. 2,097,152 sectors give 1,073,741,824 bytes, matching
  // the sector count written to size.
  DiskImage(path(QStringLiteral("/dev/") + name), sectors * 512);
}

}  // namespace fendral::test
