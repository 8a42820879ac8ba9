#pragma once
// The device layer: the one road from the program to the bytes of a source.
// One handle value, hDisk, with the semantics the window relies on: 0 before the
// first open, -1 after a failed open, the value kept after CloseDisk, an earlier
// handle left open and unnamed when OpenDisk is called again (the destructor
// closes it). Positions follow the Win32 file pointer: any position from 0 up,
// also past the end, and a move to a negative position fails without moving.
// Sources are only ever opened read-only: nothing here can write.
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "sources/careful_read.h"
#include "sources/disk_geometry.h"

namespace fendral {

class SystemTree;

class DiskAccess {
 public:
  explicit DiskAccess(const SystemTree& tree);
  DiskAccess(const SystemTree&&) = delete;  // the tree must outlive the layer
  ~DiskAccess();
  DiskAccess(const DiskAccess&) = delete;
  DiskAccess& operator=(const DiskAccess&) = delete;

  std::int32_t hDisk = 0;
  DISK_GEOMETRY DiskGeometry;
  std::int32_t BufferSize = 0;

  // Opens the source a path text names ("\\.\" followed by a source text), read-only.
  bool OpenDisk(const QString& path);
  bool CloseDisk();
  // Succeeds for a drive letter, a whole disk or a block device; fails for an image file.
  bool GetDiskGeometry();
  // Reads up to count bytes into buffer[0..count); bytes not delivered keep their contents.
  bool ReadBytes(std::int32_t count, std::uint8_t* buffer, std::int32_t& bytesRead);
  // As ReadBytes, but a read that fails does not end there: the rest is read
  // around the sectors that fail (CarefulReader), which become zeros and are
  // added to unreadable(). Delivers up to the count or the end of the source,
  // unreadable sectors included; lastError() says why when some were among
  // them. A read that does not fail costs what ReadBytes costs. Nothing is
  // delivered, and all counts as damaged, when no source is open.
  CarefulReader::Result ReadBytesAround(std::span<std::uint8_t> bytes, const CarefulReader::GoOn& goOn = {});
  // The sectors of the open source that ReadBytesAround could not read (or
  // skipped) since the source was opened.
  const UnreadableSectors& unreadable() const;
  // Those of them it never tried: they lie inside a bad area, between its probes.
  const UnreadableSectors& skipped() const;
  // Reads of the open source that the system failed since it was opened.
  std::int64_t failedReads() const;
  // Moves hDisk to the byte offset of sector s (512 bytes), by blocks of 2^23
  // sectors. A sector that cannot be reached (negative, -0.5 included, or at
  // 2^54 and beyond) moves nothing and says why: false then, and a caller
  // reads nothing there.
  bool SeekToSector(double s);
  // The bytes from sector s on will be read soon: a disk may start on them.
  // A hint only, which moves and reads nothing; not given for a source read
  // past the system's cache, nor inside a bad area.
  void adviseWillRead(double s, std::uint64_t bytes);
  // Moves hDisk forward by a byte count from where it stands (SetFilePointer
  // from the current position, high part 0).
  bool MoveForward(std::uint32_t bytes);

  // Reached by nothing in the program; kept with the behaviour a read-only layer can give.
  void GetDiskInfo(std::int32_t& mediaType, std::int32_t& cylinders, std::int32_t& tracksPerCylinder,
                   std::int32_t& sectorsPerTrack, std::int32_t& bytesPerSector) const;
  bool LockVolume();
  bool UnlockVolume();
  bool DismountVolume();
  bool ReadDiskapi(std::int32_t first, std::int32_t second, std::uint8_t* buffer);
  bool WriteDisk(std::int32_t first, std::int32_t second, const std::uint8_t* buffer);

  // Byte position of hDisk, -1 when it names no open source.
  std::int64_t position() const;
  // Bytes of the source hDisk names (an image file's length, a device's size);
  // none when it names no open source or the size cannot be had.
  std::optional<std::uint64_t> sourceBytes();
  // Descriptors this layer opened and has not closed yet.
  std::vector<int> openDescriptors() const;
  // Why the last open, read or seek on an open source failed ("<path>: <reason>");
  // empty when none did since clearError. Callers that tell the user read it.
  const QString& lastError() const { return error_; }
  void clearError() { error_.clear(); }

 private:
  enum class Origin { Begin, Current };
  // A volume or disk is read past the system's cache, every read: its cache
  // reads in folios of up to 128 KiB or more, and one bad sector fails every
  // buffered read of its folio, each costing hundreds of failed reads of the
  // device. An image file keeps the cache (a cached image reads at memory
  // speed) but for the reads around a failure.
  struct Source {
    QString path;
    bool device = false;
    std::int64_t position = 0;
    CarefulReader careful;
    QString firstUnreadable;  // why the first read that ReadBytesAround went around failed
    int aroundFd = -1;        // the source again, past the cache or with read-ahead off
    bool aroundOpened = false;
    std::int64_t directAlign = 0;  // aroundFd reads past the cache in multiples of this; 0: through it
    std::int64_t failedReads = 0;
  };
  // Reads of the open source, through the cache or around it; pastCache, when
  // given, says whether the read went past the cache.
  bool readOf(Source& source, bool around, std::int64_t offset, std::uint8_t* buffer, std::size_t count,
              std::size_t& got, int& errorNumber, bool* pastCache = nullptr);
  void openAround(Source& source, bool direct);
  bool closeSource(int fd, Source& source);

  bool SeekAbsolute(std::int32_t high, std::int32_t low);
  bool WriteBytes(std::int32_t count, const std::uint8_t* buffer);
  // SetFilePointer: distance = high * 2^32 + low (low taken unsigned).
  bool movePointer(std::int32_t low, std::int32_t high, Origin origin);
  // The open source hDisk names; null when it names none.
  Source* current();

  const SystemTree& tree_;
  std::map<int, Source> open_;
  QString error_;
};

}  // namespace fendral
