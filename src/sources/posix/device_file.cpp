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
bool isRegularFile(const struct stat& st) { return S_ISREG(st.st_mode); }
int refusalReason(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : ENODEV; }

// Opens path read-only when its kind is accepted: -1 otherwise, with errno in
// errorNumber, or 0 there and the refused kind in st. Opening a device may act
// on it (a tape rewinds, a watchdog starts), so a kind the path shows is refused
// before the open; the opened descriptor is checked again, as the path may have
// been swapped in between.
int openOfKind(const QString& path, bool (*accepted)(const struct stat&), struct stat& st, int& errorNumber) {
  const QByteArray name = path.toUtf8();
  errorNumber = 0;
  if (::stat(name.constData(), &st) == 0 && !accepted(st)) return -1;
  // O_NONBLOCK only so that a FIFO put in the file's place cannot hang the open; cleared below.
  int fd;
  do {
    fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    errorNumber = errno;
    return -1;
  }
  if (::fstat(fd, &st) != 0) errorNumber = errno;
  if (errorNumber != 0 || !accepted(st)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int openSource(const QString& path, QString& error) {
  struct stat st {};
  int errorNumber = 0;
  const int fd = openOfKind(path, isSourceKind, st, errorNumber);
  if (fd < 0) error = errorText(path, errorNumber != 0 ? errorNumber : refusalReason(st));
  return fd;
}

std::optional<QByteArray> readRegularFile(const QString& path, std::size_t maxBytes, QString& error) {
  error.clear();
  struct stat st {};
  int errorNumber = 0;
  const int fd = openOfKind(path, isRegularFile, st, errorNumber);
  if (fd < 0) {
    if (errorNumber == 0)
      error = path + QStringLiteral(": not a regular file");
    else if (errorNumber != ENOENT)
      error = errorText(path, errorNumber);
    return std::nullopt;
  }
  // One byte past the bound tells a file that is too large, even one still growing.
  QByteArray bytes(static_cast<qsizetype>(maxBytes) + 1, Qt::Uninitialized);
  std::size_t got = 0;
  const bool read = readAt(fd, 0, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size(), got, errorNumber);
  ::close(fd);
  if (!read) {
    error = errorText(path, errorNumber);
    return std::nullopt;
  }
  if (got > maxBytes) {
    error = path + QStringLiteral(": larger than %1 bytes").arg(maxBytes);
    return std::nullopt;
  }
  bytes.truncate(static_cast<qsizetype>(got));
  bytes.squeeze();
  return bytes;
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

void adviseWillRead(int fd, std::int64_t offset, std::uint64_t count) {
  // Only a hint: a source that takes none reads as fast as before.
  (void)::posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(count), POSIX_FADV_WILLNEED);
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
