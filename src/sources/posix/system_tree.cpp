#include "sources/posix/system_tree.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <tuple>

#include "sources/posix/device_file.h"
#include "sources/posix/drive_roots.h"

namespace fendral {

namespace {

const QString kDevicePrefix = QStringLiteral("\\\\.\\");
const QString kPhysicalDrive = QStringLiteral("PhysicalDrive");
constexpr int kLastLetter = 'Z';

std::optional<QByteArray> readWholeFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

// The mount table writes blanks, tabs, line ends and backslashes as \ooo.
QString unescapeMountField(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const QByteArray digits = field.mid(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out.append(static_cast<char>(digits.toInt(nullptr, 8)));
        i += 3;
        continue;
      }
    }
    out.append(field[i]);
  }
  return QString::fromUtf8(out);
}

// "PhysicalDrive7" -> 7: decimal digits without leading zeros, as the device names are spelled.
std::optional<int> physicalDriveNumber(const QString& text) {
  if (!text.startsWith(kPhysicalDrive, Qt::CaseInsensitive)) return std::nullopt;
  const QString digits = text.mid(kPhysicalDrive.size());
  if (digits.isEmpty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == QLatin1Char('0')))
    return std::nullopt;
  for (QChar c : digits)
    if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
  return digits.toInt();
}

// Disks whose name has '!' live in a subfolder of /dev ("cciss!c0d0" is /dev/cciss/c0d0).
QString deviceNodeOf(const QString& disk) {
  return QStringLiteral("/dev/") + QString(disk).replace(QLatin1Char('!'), QLatin1Char('/'));
}

}  // namespace

std::optional<std::uint64_t> fileSystemTotalBytes(const QString& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.toUtf8().constData(), &fs) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
}

SystemTree::SystemTree(QString root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.endsWith(QLatin1Char('/'))) root_.chop(1);
}

QString SystemTree::below(const QString& absolutePath) const {
  if (root_.isEmpty() || root_ == QLatin1String("/")) return absolutePath;
  return absolutePath.startsWith(QLatin1Char('/')) ? root_ + absolutePath : root_ + QLatin1Char('/') + absolutePath;
}

std::vector<LogicalDrive> SystemTree::logicalDrives() const {
  struct Mounted {
    LogicalDrive drive;
    std::tuple<bool, std::uint64_t, std::uint64_t> identity;  // one letter per device
  };
  std::vector<Mounted> mounted;
  const auto table = readWholeFile(below(QStringLiteral("/proc/self/mounts")));
  if (!table) return {};
  for (const QByteArray& line : table->split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2 || !fields[0].startsWith('/')) continue;
    const QString device = unescapeMountField(fields[0]);
    struct stat st {};
    if (::stat(below(device).toUtf8().constData(), &st) != 0) continue;
    // A regular file stands for a block device in a fixture tree.
    if (!S_ISBLK(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    const bool block = S_ISBLK(st.st_mode);
    mounted.push_back({{QString(), device, unescapeMountField(fields[1])},
                       {block, block ? st.st_rdev : st.st_dev, block ? 0 : st.st_ino}});
  }
  // The file system seen at "/" is the last one mounted there.
  auto root = std::find_if(mounted.rbegin(), mounted.rend(),
                           [](const Mounted& m) { return m.drive.mountPoint == QLatin1String("/"); });
  std::vector<Mounted> ordered;
  if (root != mounted.rend()) ordered.push_back(*root);
  for (const Mounted& m : mounted) ordered.push_back(m);

  std::vector<LogicalDrive> drives;
  std::vector<std::tuple<bool, std::uint64_t, std::uint64_t>> seen;
  char letter = 'C';
  for (const Mounted& m : ordered) {
    if (letter > kLastLetter) break;
    if (std::find(seen.begin(), seen.end(), m.identity) != seen.end()) continue;
    seen.push_back(m.identity);
    LogicalDrive d = m.drive;
    d.letter = QString(QLatin1Char(letter++)) + QLatin1Char(':');
    drives.push_back(d);
  }
  return drives;
}

QStringList SystemTree::wholeDisks() const {
  const QString folder = below(QStringLiteral("/sys/block"));
  std::vector<QByteArray> names;
  if (DIR* dir = ::opendir(folder.toUtf8().constData())) {
    while (const dirent* e = ::readdir(dir)) {
      const QByteArray name(e->d_name);
      if (name.startsWith('.') || name.startsWith("loop") || name.startsWith("ram") || name.startsWith("zram"))
        continue;
      struct stat st {};
      const QByteArray hardware = (folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral("/device")).toUtf8();
      if (::stat(hardware.constData(), &st) != 0) continue;
      names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  QStringList disks;
  for (const QByteArray& n : names) disks.append(QString::fromUtf8(n));
  return disks;
}

std::optional<ResolvedSource> SystemTree::resolve(const QString& pathText, QString* whyNot) const {
  if (!pathText.startsWith(kDevicePrefix)) return ResolvedSource{pathText, false, QString()};
  QString text = pathText.mid(kDevicePrefix.size());
  const auto noSuchDrive = [&]() -> std::optional<ResolvedSource> {
    if (whyNot) *whyNot = pathText + QStringLiteral(": no such drive");
    return std::nullopt;
  };

  if (text.size() == 2 && driveLetterOf(text)) {
    const QString letter = QString(QLatin1Char(driveLetterOf(text))) + QLatin1Char(':');
    for (const LogicalDrive& d : logicalDrives())
      if (d.letter == letter) return ResolvedSource{below(d.device), true, QString()};
    return noSuchDrive();
  }

  if (text.startsWith(kDevicePrefix + kPhysicalDrive, Qt::CaseInsensitive)) text = text.mid(kDevicePrefix.size());
  if (text.startsWith(kPhysicalDrive, Qt::CaseInsensitive)) {
    const auto number = physicalDriveNumber(text);
    const QStringList disks = wholeDisks();
    if (!number || *number >= disks.size()) return noSuchDrive();
    const QString disk = disks[*number];
    return ResolvedSource{below(deviceNodeOf(disk)), true, disk};
  }
  return ResolvedSource{text, false, QString()};
}

std::optional<std::uint64_t> SystemTree::volumeTotalBytes(const QString& drive) const {
  const char letter = driveLetterOf(drive);
  if (!letter) return std::nullopt;
  const QString name = QString(QLatin1Char(letter)) + QLatin1Char(':');
  for (const LogicalDrive& d : logicalDrives()) {
    if (d.letter != name) continue;
    const QString folder = below(d.mountPoint);
    return sizer_ ? sizer_(folder) : fileSystemTotalBytes(folder);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> SystemTree::wholeDiskSectors(const QString& pathText) const {
  const auto disk = resolve(pathText);
  if (!disk || disk->diskName.isEmpty()) return std::nullopt;
  const auto size = diskAttribute(disk->diskName, QStringLiteral("size"));
  bool ok = false;
  const std::uint64_t sectors = size ? size->trimmed().toULongLong(&ok) : 0;
  return ok ? std::optional<std::uint64_t>(sectors) : std::nullopt;
}

std::optional<QByteArray> SystemTree::diskAttribute(const QString& disk, const QString& relative) const {
  auto text = readWholeFile(below(QStringLiteral("/sys/block/") + disk + QLatin1Char('/') + relative));
  if (text && text->endsWith('\n')) text->chop(1);
  return text;
}

bool SystemTree::readSource(const SourceRead& read, std::size_t& got, int& errorNumber) const {
  if (reader_) return reader_(read, got, errorNumber);
  if (read.directAlign > 0)
    return posix::readDirect(read.fd, read.directAlign, read.offset, read.buffer, read.count, got, errorNumber);
  return posix::readAt(read.fd, read.offset, read.buffer, read.count, got, errorNumber);
}

int SystemTree::reopenSource(int fd, bool direct, int& errorNumber) const {
  return reopener_ ? reopener_(fd, direct, errorNumber) : posix::reopenSource(fd, direct, errorNumber);
}

std::int64_t SystemTree::logicalBlockBytes(int fd) const {
  return blockSizer_ ? blockSizer_(fd) : posix::logicalBlockBytes(fd);
}

}  // namespace fendral
