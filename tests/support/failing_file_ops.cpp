/*
 * Overrides FileOps so that a call fails where the public fields say, and otherwise hands it to
 * the base class. Each counter counts every call of its kind over the object's life, and a failure
 * fires only when the count equals the setting, so each kind fails at most once.
 */
#include "support/failing_file_ops.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fendral::test {

int FailingFileOps::openat(int dir, const char* name, int flags, int mode) {
  // createError is checked first. The name length is counted in bytes by strlen.
  if (createError != 0 || (takenNameBytes > 0 && std::strlen(name) > static_cast<std::size_t>(takenNameBytes))) {
    errno = createError != 0 ? createError : ENAMETOOLONG;
    return -1;
  }
  return FileOps::openat(dir, name, flags, mode);
}

long FailingFileOps::pathconf(const char* path, int name) {
  if (reportedNameMax > 0 && name == _PC_NAME_MAX) return reportedNameMax;
  return FileOps::pathconf(path, name);
}

long FailingFileOps::write(int fd, const void* bytes, std::size_t size) {
  // The counter is incremented before the test, so failWrite = 1 fails the first call. roomBytes 0
  // fails every call.
  if (++writes_ == failWrite || roomBytes == 0) {
    errno = ENOSPC;
    return -1;
  }
  // For example, with roomBytes 100 a write of 300 writes only 100 and leaves 0, so the next write
  // fails with ENOSPC.
  if (roomBytes > 0) size = std::min<std::size_t>(size, static_cast<std::size_t>(roomBytes));
  const long n = FileOps::write(fd, bytes, size);
  if (roomBytes > 0 && n > 0) roomBytes -= n;
  return n;
}

int FailingFileOps::fdatasync(int fd) {
  if (++flushes_ == failFlush) {
    errno = EIO;
    return -1;
  }
  return FileOps::fdatasync(fd);
}

int FailingFileOps::close(int fd) {
  // The real close always runs, so the descriptor is released even when a failure is reported.
  const int result = FileOps::close(fd);
  if (++closes_ == failClose) {
    errno = EIO;
    return -1;
  }
  return result;
}

int FailingFileOps::renameat(int dir, const char* from, const char* to) {
  if (++renames_ == failRename) {
    errno = EIO;
    return -1;
  }
  return FileOps::renameat(dir, from, to);
}

}  // namespace fendral::test
