#pragma once
// File writing that fails where a test says: at the Nth write, at the Nth
// flush, close or rename, or as a full disk does (short writes, then ENOSPC);
// and folders that create no file, take shorter names than they report, or
// report another name limit (FAT's 1530 bytes).
#include "report/report_batch.h"

namespace fendral::test {

class FailingFileOps : public FileOps {
 public:
  int failWrite = 0;  // the Nth write fails with ENOSPC (1 is the first); 0: none
  int failFlush = 0;  // the Nth fdatasync fails with EIO
  int failClose = 0;  // the Nth close fails with EIO
  int failRename = 0;  // the Nth rename fails with EIO
  long roomBytes = -1;  // bytes the disk still takes, then short writes and ENOSPC; -1: no limit
  int createError = 0;  // every file creation fails with this errno (EROFS, ENOSPC ...); 0: none
  int takenNameBytes = 0;  // longer names are refused with ENAMETOOLONG; 0: as the folder takes them
  long reportedNameMax = 0;  // the name limit every folder reports; 0: its own

  int openat(int dir, const char* name, int flags, int mode) override;

  long write(int fd, const void* bytes, std::size_t size) override;
  int fdatasync(int fd) override;
  int close(int fd) override;
  int renameat(int dir, const char* from, const char* to) override;
  long pathconf(const char* path, int name) override;

 private:
  int writes_ = 0, flushes_ = 0, closes_ = 0, renames_ = 0;
};

}  // namespace fendral::test
