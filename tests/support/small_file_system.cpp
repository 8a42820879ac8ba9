/*
 * Mounts a 64 KiB tmpfs on a temporary folder by running mount, and records whether that worked.
 * The destructor unmounts only what was mounted. fill() writes until the file system refuses.
 */
#include "support/small_file_system.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace fendral::test {

SmallFileSystem::SmallFileSystem() {
  // Only exit code 0 counts as mounted; without a valid folder, mount is never run.
  mounted_ = folder_.isValid() &&
             QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                         QStringLiteral("-o"), QStringLiteral("size=64k"),
                                                         QStringLiteral("tmpfs"), folder_.path()}) == 0;
}

SmallFileSystem::~SmallFileSystem() {
  if (mounted_) QProcess::execute(QStringLiteral("umount"), {folder_.path()});
}

void SmallFileSystem::fill() const {
  QFile filler(QDir(path()).filePath(QStringLiteral("filler")));
  if (!filler.open(QIODevice::WriteOnly)) return;
  const QByteArray block(4096, 'x');
  // Each 4096-byte block is flushed, so running out of space ends the loop at the first short
  // write or failed flush.
  while (filler.write(block) == block.size() && filler.flush()) {
  }
}

}  // namespace fendral::test
