#pragma once
// The files of one report (or list save) written whole, all or none, into the
// folder of the drive their names give.
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace fendral {

// One file to write: its name as the report forms it ("C:\Morvath..."), the
// path on this system, and its content as pieces written in order.
struct ReportFile {
  QString name;
  QString path;
  std::vector<QByteArrayView> pieces;
};

struct ReportFileFault {
  QString path;
  QString reason;
};

// The path of a file name on a drive letter in the folder of that drive's root.
QString reportFilePath(const QString& name);

// While a batch is written, each file has hidden names beside it: "." + its
// name + "." + a role ("new", "earlier") + "-" + 13 base-36 digits. The
// longest adds this many bytes to the name.
inline constexpr int kBesideNameExtraBytes = 23;

// No name is longer than this, in bytes of UTF-8, whatever its folder reports:
// FAT and exFAT report 1530 (255 characters of up to 6 bytes) but take 255
// UTF-16 units, which 255 bytes of UTF-8 never exceed.
inline constexpr int kMaxNameBytes = 255;

// The system calls the batch is written through; tests make them fail.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // As the POSIX calls of the same names: -1 and errno on failure.
  virtual int openat(int dir, const char* name, int flags, int mode);
  virtual long write(int fd, const void* bytes, std::size_t size);
  virtual int fdatasync(int fd);
  virtual int close(int fd);
  virtual int renameat(int dir, const char* from, const char* to);
  virtual long pathconf(const char* path, int name);
};
FileOps& systemFileOps();

// The longest file name, in bytes as the system takes it, that a batch can
// write into the root folder of the drive `name` names ("C:\..."): the folder's
// own limit (NAME_MAX of its file system, 255 when it cannot be asked, never
// more than kMaxNameBytes) less what the hidden names add.
int reportNameBytes(const QString& name, FileOps& ops = systemFileOps());

// Bytes the folder check writes: a block of most file systems, more than the
// smallest report file takes.
inline constexpr int kFolderCheckBytes = 4096;

// Whether the root folder of the drive `name` names takes the file `name` while
// its batch is written: a file of the longest hidden name beside it is created
// there, kFolderCheckBytes are written to it and flushed, and it is removed
// whatever happened. When it cannot be, the fault names the folder and why
// (missing, not a folder, read-only, full, a name the file system refuses).
std::optional<ReportFileFault> checkReportFolder(const QString& name, FileOps& ops = systemFileOps());

// Writes all files or, when one cannot be written whole, none of them: each is
// written to a temporary file beside it and made durable, and only when every
// one is, they are renamed into place. A name that is a symbolic link is
// replaced itself, its target left alone. Only files in the root folder of the
// drive their names name ("C:\..." for the reports, "d:\..." for the list save
// files) are written, all of a batch in one folder.
std::optional<ReportFileFault> writeReportFiles(const std::vector<ReportFile>& files, FileOps& ops = systemFileOps());

}  // namespace fendral
