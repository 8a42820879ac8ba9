#pragma once
// A system tree in a temporary folder for tests of drive listing and sizing:
// a mount table, /sys/block entries and device files, which are sparse image
// files standing for block devices. tree() reads it as the program reads "/".
//
//   FixtureTree fx;
//   fx.addVolume("/dev/sda1", "/", 1 << 20);
//   fx.addDisk("sda", 2097152, "ATA     ", "Fixture Disk    ", "1.0 ");
//   dfgh w(Variant::Sector2026Wide, fx.tree());
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "sources/posix/system_tree.h"

namespace fendral::test {

class FixtureTree {
 public:
  FixtureTree();

  QString root() const { return dir_.path(); }
  // Reads the fixture as the program reads "/"; sizes set below apply also when set later.
  SystemTree tree() const;
  // <root> followed by an absolute path.
  QString path(const QString& absolutePath) const { return root() + absolutePath; }

  // A block-device file system: device file <root><device> of bytes (made when
  // missing), its mount point folder below the root, and its line in the mount table.
  void addVolume(const QString& device, const QString& mountPoint, std::uint64_t bytes = 1 << 20);
  // The total bytes the file system on a mount point reports, instead of the
  // temporary folder's statvfs; nothing stands for one that cannot be measured.
  void setVolumeBytes(const QString& mountPoint, std::optional<std::uint64_t> bytes);
  // Any other line of the mount table (proc, tmpfs ...).
  void addMountLine(const QString& line);
  // A whole disk: /sys/block/<name> with device/vendor, device/model, device/rev,
  // removable and size (texts written as given, with a line end), and /dev/<name>
  // of sectors x 512 bytes.
  void addDisk(const QString& name, std::uint64_t sectors, const QString& vendor, const QString& model,
               const QString& revision, bool removable = false);
  // A file with the given text (and a line end), folders made as needed.
  void writeText(const QString& absolutePath, const QString& text) const;

 private:
  QTemporaryDir dir_;
  // By mount folder below the root; shared with the trees already handed out.
  std::shared_ptr<std::map<QString, std::optional<std::uint64_t>>> volumeBytes_ =
      std::make_shared<std::map<QString, std::optional<std::uint64_t>>>();
};

}  // namespace fendral::test
