#pragma once
// A file system of 64 KiB (tmpfs) mounted on a temporary folder, where the
// machine lets a test mount one (as root); unmounted again at the end. What a
// full disk does is best seen on a real one.
#include <QString>
#include <QTemporaryDir>

namespace fendral::test {

class SmallFileSystem {
 public:
  SmallFileSystem();
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  // False where it could not be mounted: the test skips.
  bool mounted() const { return mounted_; }
  QString path() const { return folder_.path(); }
  // Writes a file named "filler" until the file system takes no more.
  void fill() const;

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
};

}  // namespace fendral::test
