#include "report/report_batch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "sources/posix/drive_roots.h"

namespace fendral {

int FileOps::openat(int dir, const char* name, int flags, int mode) { return ::openat(dir, name, flags, mode); }
long FileOps::write(int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); }
int FileOps::fdatasync(int fd) { return ::fdatasync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::renameat(int dir, const char* from, const char* to) { return ::renameat(dir, from, dir, to); }
long FileOps::pathconf(const char* path, int name) { return ::pathconf(path, name); }

QString reportFilePath(const QString& name) { return driveFilePath(name); }

int reportNameBytes(const QString& name, FileOps& ops) {
  const QString folder = driveRootFolderOf(name);
  const long folderLimit = folder.isEmpty() ? -1 : ops.pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
  return static_cast<int>(std::min<long>(folderLimit > 0 ? folderLimit : NAME_MAX, kMaxNameBytes)) -
         kBesideNameExtraBytes;
}

FileOps& systemFileOps() {
  static FileOps ops;
  return ops;
}

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The temporary files of a batch: removed unless they were renamed into place.
class TempFiles {
 public:
  explicit TempFiles(int dir) : dir_(dir) {}
  ~TempFiles() {
    for (const QByteArray& name : names_)
      if (!name.isEmpty()) ::unlinkat(dir_, name.constData(), 0);
    ::close(dir_);
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  void add(const QByteArray& name) { names_.push_back(name); }
  const QByteArray& operator[](std::size_t k) const { return names_[k]; }
  // Once renamed it is no longer a temporary file.
  void renamed(std::size_t k) { names_[k].clear(); }

 private:
  int dir_;
  std::vector<QByteArray> names_;
};

constexpr char kNewRole[] = "new";
constexpr char kEarlierRole[] = "earlier";
// A 64-bit number in base 36; always all of them, so that the folder check
// makes a name as long as the longest the batch makes.
constexpr int kBesideDigits = 13;
// "." before the name, "." and "-" around the longest role, the digits.
static_assert(3 + sizeof(kEarlierRole) - 1 + kBesideDigits == kBesideNameExtraBytes);

// A hidden name beside `name` that no file is likely to have.
QByteArray besideName(const QByteArray& name, const char* role) {
  return '.' + name + '.' + role + '-' +
         QByteArray::number(QRandomGenerator::global()->generate64(), 36).rightJustified(kBesideDigits, '0');
}

// The folder's descriptor, or -1 and errno.
int openFolder(const QString& root) {
  return ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens a new hidden file beside `name` in dir, never an existing one.
int openBeside(FileOps& ops, int dir, const QByteArray& name, const char* role, QByteArray& besideAs) {
  for (int attempt = 0;; ++attempt) {
    besideAs = besideName(name, role);
    const int fd = ops.openat(dir, besideAs.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 8) return fd;
  }
}

// Every byte of the pieces, or the reason why not.
QString writeAll(FileOps& ops, int fd, const std::vector<QByteArrayView>& pieces) {
  for (QByteArrayView piece : pieces) {
    const char* at = piece.data();
    std::size_t left = static_cast<std::size_t>(piece.size());
    while (left > 0) {
      const long n = ops.write(fd, at, left);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errnoText(errno);
      if (n == 0) return QStringLiteral("write made no progress (%1 bytes left)").arg(left);
      at += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  return {};
}

// Writes the pieces, makes them durable and closes fd, whatever fails: the
// reason of the first step that did, or empty.
QString writeAndClose(FileOps& ops, int fd, const std::vector<QByteArrayView>& pieces) {
  QString reason = writeAll(ops, fd, pieces);
  if (reason.isEmpty() && ops.fdatasync(fd) != 0) reason = errnoText(errno);
  const int closeError = ops.close(fd) != 0 ? errno : 0;
  if (reason.isEmpty() && closeError != 0) reason = errnoText(closeError);
  return reason;
}

}  // namespace

std::optional<ReportFileFault> writeReportFiles(const std::vector<ReportFile>& files, FileOps& ops) {
  if (files.empty()) return std::nullopt;
  // One folder for the batch, that of the drive the first name names; every
  // file must lie in the folder of its own name's drive, and that must be it.
  const QString drive = files.front().name.left(1).toUpper();
  const QString folder = driveRootFolderOf(files.front().name);
  if (folder.isEmpty()) return ReportFileFault{files.front().path, QStringLiteral("the name names no drive")};
  const QString root = QDir(folder).absolutePath();
  for (const ReportFile& f : files) {
    // The names are made of fixed pieces and box texts cleared of separators;
    // this keeps it so whatever a box held.
    const QString own = driveRootFolderOf(f.name);
    if (own.isEmpty() || QDir(own).absolutePath() != root || QFileInfo(f.path).absolutePath() != root)
      return ReportFileFault{f.path, QStringLiteral("not in the folder of drive %1, %2").arg(drive, root)};
  }
  const int dir = openFolder(root);
  if (dir < 0) {
    const int error = errno;
    return ReportFileFault{files.empty() ? root : files.front().path,
                           error == ENOENT ? QStringLiteral("folder %1 does not exist").arg(root)
                                           : QStringLiteral("folder %1: %2").arg(root, errnoText(error))};
  }
  TempFiles temps(dir);
  std::vector<QByteArray> names;
  for (const ReportFile& f : files) {
    names.push_back(QFile::encodeName(QFileInfo(f.path).fileName()));
    QByteArray tempName;
    const int fd = openBeside(ops, dir, names.back(), kNewRole, tempName);
    if (fd < 0) return ReportFileFault{f.path, errnoText(errno)};
    temps.add(tempName);
    if (const QString reason = writeAndClose(ops, fd, f.pieces); !reason.isEmpty())
      return ReportFileFault{f.path, reason};
  }
  // A name held by a folder would stop the renames half-way.
  for (std::size_t k = 0; k < files.size(); ++k) {
    struct stat st {};
    if (::fstatat(dir, names[k].constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
      return ReportFileFault{files[k].path, QStringLiteral("a folder has that name")};
  }
  // Each earlier file is moved aside before its new one takes its name; when a
  // move fails, the new files placed so far are dropped and the earlier ones
  // moved back, so the batch replaces all or none.
  std::vector<QByteArray> aside(files.size());  // empty: there was no earlier file
  const auto undo = [&](std::size_t placed) {
    for (std::size_t j = placed; j-- > 0;) {
      ::unlinkat(dir, names[j].constData(), 0);
      if (!aside[j].isEmpty()) ::renameat(dir, aside[j].constData(), dir, names[j].constData());
    }
  };
  for (std::size_t k = 0; k < files.size(); ++k) {
    struct stat st {};
    if (::fstatat(dir, names[k].constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      aside[k] = besideName(names[k], kEarlierRole);
      if (ops.renameat(dir, names[k].constData(), aside[k].constData()) != 0) {
        const int error = errno;
        aside[k].clear();
        undo(k);
        return ReportFileFault{files[k].path, errnoText(error)};
      }
    }
    if (ops.renameat(dir, temps[k].constData(), names[k].constData()) != 0) {
      const int error = errno;
      if (!aside[k].isEmpty()) ::renameat(dir, aside[k].constData(), dir, names[k].constData());
      aside[k].clear();
      undo(k);
      return ReportFileFault{files[k].path, errnoText(error)};
    }
    temps.renamed(k);
  }
  for (const QByteArray& name : aside)
    if (!name.isEmpty()) ::unlinkat(dir, name.constData(), 0);
  ::fsync(dir);
  return std::nullopt;
}

std::optional<ReportFileFault> checkReportFolder(const QString& name, FileOps& ops) {
  const QString folder = driveRootFolderOf(name);
  if (folder.isEmpty()) return ReportFileFault{name, QStringLiteral("the name names no drive")};
  const QString root = QDir(folder).absolutePath();
  const int dir = openFolder(root);
  if (dir < 0) return ReportFileFault{root, errnoText(errno)};
  const QByteArray fileName = QFile::encodeName(QFileInfo(reportFilePath(name)).fileName());
  QByteArray probe;
  const int fd = openBeside(ops, dir, fileName, kEarlierRole, probe);
  if (fd < 0) {
    const int error = errno;
    ::close(dir);
    return ReportFileFault{root, errnoText(error)};
  }
  // A full file system still creates an empty file: only bytes that need a
  // block of their own, made durable as a report's are, find it full.
  const std::vector<char> block(kFolderCheckBytes, '\0');
  const QString reason = writeAndClose(ops, fd, {QByteArrayView(block.data(), kFolderCheckBytes)});
  ::unlinkat(dir, probe.constData(), 0);
  ::close(dir);
  if (!reason.isEmpty()) return ReportFileFault{root, reason};
  return std::nullopt;
}

}  // namespace fendral
