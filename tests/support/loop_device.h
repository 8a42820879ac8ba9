#pragma once
// A read-only loop device over a file (losetup -r), detached when this object
// goes: a real block device for a test, with the file's bytes. Needs root and
// /dev/loop-control.
//
//   LoopDevice loop(image, 4096);
//   if (!loop.error().isEmpty()) ...   // not attached: why
//   loop.path() == "/dev/loop3"
#include <QString>

namespace fendral::test {

// Why loop devices cannot be attached here (no root, no /dev/loop-control, no
// losetup); empty when they can.
QString whyNoLoopDevices();

class LoopDevice {
 public:
  // logicalBlockBytes: the device's sector size (512, or 4096 where the kernel takes it).
  explicit LoopDevice(const QString& file, int logicalBlockBytes = 512);
  ~LoopDevice();
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;

  // Empty once attached; else why it is not.
  const QString& error() const { return error_; }
  const QString& path() const { return path_; }

 private:
  QString losetup_;
  QString path_;
  QString error_;
};

}  // namespace fendral::test
