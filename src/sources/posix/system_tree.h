#pragma once
// How the platform's sources look on Linux: logical drives are the mounted
// block-device file systems ("C:" is the root file system), physical drives the
// whole disks under /sys/block. Everything is read below a root folder, "/" in
// the program and a fixture tree in tests.
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fendral {

class SystemTree {
 public:
  explicit SystemTree(QString root = QStringLiteral("/"));

  const QString& root() const { return root_; }

  // Maps a path text as the readers form it ("\\.\" followed by a source text)
  // to the file to open: a drive letter's block device, a whole disk, or an image path.
  QString resolve(const QString& pathText) const;

 private:
  QString root_;
};

}  // namespace fendral
