#pragma once
#include <QString>

namespace fendral {

// Size in bytes of the ordinary file at path (symbolic links followed), 0 when
// there is none: a missing path, a directory, a device or a FIFO. Linux files
// have no hidden or system attribute, so dot-files are measured like any other.
double GetFileLength(const QString& path);

}  // namespace fendral
