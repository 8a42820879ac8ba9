#pragma once
// A disk image served as a file whose chosen sectors fail, through the FUSE
// server failing_fuse (tests/support/failing_fuse), mounted on a folder of its
// own and unmounted, with the server stopped, when this object goes. Needs
// root and /dev/fuse. The server counts the reads it served and failed.
//
//   FailingMount mount(serverPath, image, {{41000, 41001}});
//   if (!mount.error().isEmpty()) ...       // not mounted: why
//   open(mount.file()) ...                   // sector 41000 fails with EIO
//   mount.counts()->failed
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sources/unreadable_sectors.h"
#include "support/child_process.h"

namespace fendral::test {

class FailingMount {
 public:
  FailingMount(const QString& server, const QString& image, const std::vector<SectorRange>& failing);
  ~FailingMount();
  FailingMount(const FailingMount&) = delete;
  FailingMount& operator=(const FailingMount&) = delete;

  // Empty once the file is served; else why it is not.
  const QString& error() const { return error_; }
  // The served file, read-only.
  QString file() const;

  struct Counts {
    std::int64_t reads = 0;
    std::int64_t failed = 0;
  };
  // The server's counts so far; none when they cannot be read.
  std::optional<Counts> counts() const;

 private:
  QString mountPoint() const;
  bool mounted() const;

  QTemporaryDir dir_;
  std::unique_ptr<ChildProcess> server_;
  QString error_;
};

}  // namespace fendral::test
