#pragma once
// The device layer: the one road from the program to the bytes of a source.
// One handle value, hDisk, with the semantics the window relies on: -1 after a
// failed open, the value kept after CloseDisk, an earlier handle left open and
// unnamed when OpenDisk is called again. Sources are only ever opened read-only.
#include <QString>

#include <cstdint>
#include <set>

namespace fendral {

class SystemTree;

struct DISK_GEOMETRY {
  std::int64_t Cylinders = 0;
  std::int32_t MediaType = 0;
  std::int32_t TracksPerCylinder = 0;
  std::int32_t SectorsPerTrack = 0;
  std::int32_t BytesPerSector = 0;
};

class DiskAccess {
 public:
  explicit DiskAccess(const SystemTree& tree);
  ~DiskAccess();
  DiskAccess(const DiskAccess&) = delete;
  DiskAccess& operator=(const DiskAccess&) = delete;

  std::int32_t hDisk = 0;
  DISK_GEOMETRY DiskGeometry;
  std::int32_t BufferSize = 0;

  bool OpenDisk(const QString& path);
  bool CloseDisk();
  bool GetDiskGeometry();
  // Reads up to count bytes into buffer[0..count); bytes not delivered keep their contents.
  bool ReadBytes(std::int32_t count, std::uint8_t* buffer, std::int32_t& bytesRead);
  // Moves hDisk to the byte offset of sector s (512 bytes), by blocks of 2^23 sectors.
  void SeekToSector(double s);

  // Reached by nothing in the program; kept with the behaviour a read-only layer can give.
  void GetDiskInfo(std::int32_t& mediaType, std::int32_t& cylinders, std::int32_t& tracksPerCylinder,
                   std::int32_t& sectorsPerTrack, std::int32_t& bytesPerSector) const;
  bool LockVolume();
  bool UnlockVolume();
  bool DismountVolume();
  bool ReadDiskapi(std::int32_t first, std::int32_t second, std::uint8_t* buffer);
  bool WriteDisk(std::int32_t first, std::int32_t second, const std::uint8_t* buffer);

  // Byte position of hDisk, -1 when it names no open source (tests and checks).
  std::int64_t position() const;
  // Descriptors this layer opened and has not closed yet.
  const std::set<int>& openDescriptors() const { return open_; }

 private:
  bool SeekAbsolute(std::int32_t high, std::int32_t low);
  bool WriteBytes(std::int32_t count, const std::uint8_t* buffer);
  // SetFilePointer: distance = high * 2^32 + low (low unsigned); false and no move
  // when the target would be negative or the handle is not open.
  bool movePointer(std::int32_t low, std::int32_t high, int whence);
  bool isOpen(std::int32_t handle) const { return open_.count(handle) != 0; }

  const SystemTree& tree_;
  std::set<int> open_;
};

}  // namespace fendral
