#include "sources/posix/file_length.h"

#include <sys/stat.h>

namespace fendral {

double GetFileLength(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(path.toUtf8().constData(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<double>(st.st_size);
}

}  // namespace fendral
