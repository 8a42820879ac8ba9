#include "sources/posix/device_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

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

namespace {

std::int64_t alignDown(std::int64_t at, std::int64_t unit) { return at / unit * unit; }

// Reads of a descriptor opened with O_DIRECT, all aligned: a read that comes
// back short by a part of a block met the end of a file that ends inside one.
bool readAligned(int fd, std::int64_t offset, std::uint8_t* buffer, std::size_t count, std::int64_t align,
                 std::size_t& got, int& errorNumber) {
  got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd, buffer + got, count - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      if (n % align != 0) return true;
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      errorNumber = errno;
      return false;
    }
  }
  return true;
}

struct FreeAligned {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

}  // namespace

bool readDirect(int fd, std::int64_t align, std::int64_t offset, std::uint8_t* buffer, std::size_t count,
                std::size_t& got, int& errorNumber) {
  got = 0;
  align = std::max<std::int64_t>(align, 1);
  const auto unit = static_cast<std::uint64_t>(align);
  // The system fills a file's last block whole: a read over the end of a file
  // goes through a buffer of its own, so that no byte past it is touched.
  struct stat st {};
  const bool overTheEnd = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                          offset + static_cast<std::int64_t>(count) > static_cast<std::int64_t>(st.st_size);
  if (offset % align == 0 && count % unit == 0 && reinterpret_cast<std::uintptr_t>(buffer) % unit == 0 && !overTheEnd)
    return readAligned(fd, offset, buffer, count, align, got, errorNumber);
  // Through a buffer of its own, at most 1 MiB at a time.
  const std::int64_t end = offset + static_cast<std::int64_t>(count);
  const std::int64_t start = alignDown(offset, align);
  const std::int64_t span = alignDown(end - start + align - 1, align);
  const std::int64_t bounceBytes = std::min(span, std::max(align, alignDown(std::int64_t{1} << 20, align)));
  std::unique_ptr<std::uint8_t, FreeAligned> bounce(
      static_cast<std::uint8_t*>(std::aligned_alloc(unit, static_cast<std::size_t>(bounceBytes))));
  if (!bounce) {
    errorNumber = ENOMEM;
    return false;
  }
  for (std::int64_t at = start; at < end; at += bounceBytes) {
    const std::int64_t n = std::min(bounceBytes, alignDown(end - at + align - 1, align));
    std::size_t read = 0;
    const bool ok = readAligned(fd, at, bounce.get(), static_cast<std::size_t>(n), align, read, errorNumber);
    const std::int64_t from = std::max(at, offset);
    const std::int64_t to = std::min(at + static_cast<std::int64_t>(read), end);
    if (to > from) {
      std::memcpy(buffer + (from - offset), bounce.get() + (from - at), static_cast<std::size_t>(to - from));
      got = static_cast<std::size_t>(to - offset);
    }
    if (!ok) return false;
    if (static_cast<std::int64_t>(read) < n) return true;  // the end of the source
  }
  return true;
}

int reopenSource(int fd, bool direct, int& errorNumber) {
  const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
  int again;
  do {
    again = ::open(self.constData(), O_RDONLY | O_CLOEXEC | (direct ? O_DIRECT : 0));
  } while (again < 0 && errno == EINTR);
  if (again < 0) {
    errorNumber = errno;
    return -1;
  }
  struct stat was {};
  struct stat is {};
  if (::fstat(fd, &was) != 0 || ::fstat(again, &is) != 0 || was.st_dev != is.st_dev || was.st_ino != is.st_ino ||
      was.st_rdev != is.st_rdev) {
    ::close(again);
    errorNumber = ESTALE;
    return -1;
  }
  if (!direct) (void)::posix_fadvise(again, 0, 0, POSIX_FADV_RANDOM);
  return again;
}

std::int64_t logicalBlockBytes(int fd) {
  int bytes = 0;
  if (!isBlockDevice(fd) || ::ioctl(fd, BLKSSZGET, &bytes) != 0 || bytes <= 0) return 0;
  return bytes;
}

std::int64_t directAlignment(int fd) {
  if (const std::int64_t block = logicalBlockBytes(fd); block > 0) return block;
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &sx) == 0 && (sx.stx_mask & STATX_DIOALIGN) &&
      sx.stx_dio_offset_align > 0)
    return std::max<std::int64_t>({sx.stx_dio_offset_align, sx.stx_dio_mem_align, 512});
  return 0;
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
