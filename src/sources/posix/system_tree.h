#pragma once
// How the platform's sources look on Linux: logical drives are the mounted
// block-device file systems ("C:" is the root file system), physical drives the
// whole disks under /sys/block. Everything is read below a root folder, "/" in
// the program and a fixture tree in tests; device files too, so a fixture can
// put image files at <root>/dev/sda to stand for disks.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fendral {

struct LogicalDrive {
  QString letter;      // "C:"
  QString device;      // the block device as the mount table names it, "/dev/sda1"
  QString mountPoint;  // where its file system is mounted, "/"
};

// The file a path text names.
struct ResolvedSource {
  QString file;
  bool device = false;  // a drive letter's volume or a whole disk, not an image path
  QString diskName;     // the /sys/block name of a whole disk, else empty
};

// Total bytes of the file system mounted on a folder (statvfs); empty when it cannot be measured.
std::optional<std::uint64_t> fileSystemTotalBytes(const QString& folder);

class SystemTree {
 public:
  // Measures the file system mounted on a folder (below the root).
  using VolumeSizer = std::function<std::optional<std::uint64_t>(const QString& folder)>;

  explicit SystemTree(QString root = QStringLiteral("/"));

  const QString& root() const { return root_; }
  // An absolute path of the system ("/dev/sda") as the file below the root.
  QString below(const QString& absolutePath) const;

  // The mounted block-device file systems, one letter per device from "C:" on:
  // the root file system first, then the others in mount order.
  std::vector<LogicalDrive> logicalDrives() const;
  // The whole disks of /sys/block in name order, so drive number n is element n.
  // Loop, RAM and zram devices and mappings without hardware behind them are left out.
  QStringList wholeDisks() const;

  // Maps a path text ("\\.\" followed by a source text) to the file to open:
  // "\\.\C:" is the block device of drive C:, "\\.\PhysicalDrive0" (that
  // prefix once or twice) the first whole disk, anything else an image path.
  // Empty, with the reason in whyNot, when the text names a drive that is not there.
  std::optional<ResolvedSource> resolve(const QString& pathText, QString* whyNot = nullptr) const;

  // Total bytes of a drive letter's file system ("C:", "C:\" or "c"), as statvfs of its mount point.
  std::optional<std::uint64_t> volumeTotalBytes(const QString& drive) const;
  // Replaces statvfs: a fixture tree's folders all live on one file system, so
  // only a sizer of its own can give its volumes sizes of their own.
  void setVolumeSizer(VolumeSizer sizer) { sizer_ = std::move(sizer); }
  // The sector count the system reports for the whole disk a path text names
  // (/sys/block/<disk>/size, in 512-byte units), readable without opening the disk.
  std::optional<std::uint64_t> wholeDiskSectors(const QString& pathText) const;
  // Text of /sys/block/<disk>/<relative> without its line end; empty when there is no such file.
  std::optional<QByteArray> diskAttribute(const QString& disk, const QString& relative) const;

  // One read of an open source: through the system's cache when directAlign
  // is 0, else past it (fd was opened for direct reads, which must be aligned
  // to directAlign).
  struct SourceRead {
    int fd = -1;
    std::int64_t offset = 0;
    std::uint8_t* buffer = nullptr;
    std::size_t count = 0;
    std::int64_t directAlign = 0;
  };
  // Reads as posix::readAt and posix::readDirect do. A test puts a disk whose
  // chosen sectors fail in its place: no failing device is at hand.
  using SourceReader = std::function<bool(const SourceRead& read, std::size_t& got, int& errorNumber)>;
  // A second descriptor of an open source, as posix::reopenSource gives it.
  using SourceReopener = std::function<int(int fd, bool direct, int& errorNumber)>;
  // The logical block size of the device an open source is, as
  // posix::logicalBlockBytes gives it: 0 when it is no device.
  using BlockSizer = std::function<std::int64_t(int fd)>;
  void setSourceReader(SourceReader reader) { reader_ = std::move(reader); }
  void setSourceReopener(SourceReopener reopener) { reopener_ = std::move(reopener); }
  void setBlockSizer(BlockSizer sizer) { blockSizer_ = std::move(sizer); }
  bool readSource(const SourceRead& read, std::size_t& got, int& errorNumber) const;
  int reopenSource(int fd, bool direct, int& errorNumber) const;
  std::int64_t logicalBlockBytes(int fd) const;

 private:
  QString root_;
  VolumeSizer sizer_;
  SourceReader reader_;
  SourceReopener reopener_;
  BlockSizer blockSizer_;
};

}  // namespace fendral
