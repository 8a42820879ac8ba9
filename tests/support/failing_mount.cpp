#include "support/failing_mount.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

#include <chrono>
#include <thread>

namespace fendral::test {

namespace {

// Long enough for any test of a small image, short enough not to stall a run.
constexpr auto kServerLifeLimit = std::chrono::minutes(3);
constexpr auto kMountLimit = std::chrono::seconds(10);

}  // namespace

FailingMount::FailingMount(const QString& server, const QString& image, const std::vector<SectorRange>& failing) {
  if (!dir_.isValid()) {
    error_ = QStringLiteral("cannot make a temporary folder");
    return;
  }
  QStringList arguments{image, mountPoint()};
  for (const SectorRange& r : failing) arguments << QStringLiteral("%1+%2").arg(r.first).arg(r.end - r.first);
  QDir().mkpath(mountPoint());
  server_ = std::make_unique<ChildProcess>(server, arguments, kServerLifeLimit);
  const auto until = std::chrono::steady_clock::now() + kMountLimit;
  while (!mounted()) {
    if (!server_->running() || std::chrono::steady_clock::now() >= until) {
      error_ = QStringLiteral("%1 did not mount: %2").arg(server, server_->output().trimmed());
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

FailingMount::~FailingMount() {
  // Detached lazily: a loop device left over still holds the file.
  if (mounted()) ::umount2(mountPoint().toLocal8Bit().constData(), MNT_DETACH);
  if (server_) server_->stop();
}

QString FailingMount::mountPoint() const { return dir_.filePath(QStringLiteral("mnt")); }

QString FailingMount::file() const { return mountPoint() + QStringLiteral("/disk"); }

// From the mount table, not by a look at the folder: that would wait on a server that hangs.
bool FailingMount::mounted() const {
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  if (!table.open(QIODevice::ReadOnly)) return false;
  // The table writes blanks and backslashes in paths as octal escapes.
  QByteArray point = mountPoint().toLocal8Bit();
  point.replace('\\', "\\134").replace(' ', "\\040").replace('\t', "\\011").replace('\n', "\\012");
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() > 4 && fields[4] == point) return true;
  }
  return false;
}

std::optional<FailingMount::Counts> FailingMount::counts() const {
  QFile stats(mountPoint() + QStringLiteral("/stats"));
  if (!stats.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
  Counts counts;
  int found = 0;
  for (const QByteArray& line : stats.readAll().split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 2) continue;
    bool ok = false;
    const qlonglong n = words[1].toLongLong(&ok);
    if (ok && words[0] == "reads") counts.reads = n, ++found;
    if (ok && words[0] == "failed") counts.failed = n, ++found;
  }
  return found == 2 ? std::optional(counts) : std::nullopt;
}

}  // namespace fendral::test
