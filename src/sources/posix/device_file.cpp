#include "sources/posix/device_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fendral::posix {

namespace {

bool isSourceKind(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISBLK(st.st_mode); }
int refusalReason(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : ENODEV; }

}  // namespace

int openSource(const QString& path, QString& error) {
  const QByteArray name = path.toUtf8();
  // Opening a device may act on it (a tape rewinds, a watchdog starts), so
  // anything else is refused before it is opened.
  struct stat st {};
  if (::stat(name.constData(), &st) == 0 && !isSourceKind(st)) {
    error = errorText(path, refusalReason(st));
    return -1;
  }
  // O_NONBLOCK only so that a FIFO put in the file's place cannot hang the open; cleared below.
  int fd;
  do {
    fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errorText(path, errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !isSourceKind(st)) {
    ::close(fd);
    error = errorText(path, refusalReason(st));
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool isBlockDevice(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISBLK(st.st_mode);
}

bool readAt(int fd, std::int64_t offset, std::uint8_t* buffer, std::size_t count, std::size_t& got,
            int& errorNumber) {
  got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd, buffer + got, count - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0) {
      return true;  // end of the source
    } else if (errno != EINTR) {
      errorNumber = errno;
      return false;
    }
  }
  return true;
}

std::optional<std::uint64_t> sourceBytes(int fd, int& errorNumber) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    errorNumber = errno;
    return std::nullopt;
  }
  if (!S_ISBLK(st.st_mode)) return static_cast<std::uint64_t>(st.st_size);
  std::uint64_t bytes = 0;
  if (::ioctl(fd, BLKGETSIZE64, &bytes) != 0) {
    errorNumber = errno;
    return std::nullopt;
  }
  return bytes;
}

bool closeSource(int fd) { return ::close(fd) == 0; }

QString errorText(const QString& path, int errorNumber) {
  return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errorNumber));
}

}  // namespace fendral::posix
