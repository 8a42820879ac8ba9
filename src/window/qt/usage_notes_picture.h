#pragma once
// The usage notes that Image2 shows until the first scan: drawn here rather than
// shipped as a picture file.
#include <QImage>

namespace fendral {

inline constexpr int kUsageNotesWidth = 479;   // pixels
inline constexpr int kUsageNotesHeight = 218;  // pixels

QImage usageNotesPicture();

}  // namespace fendral
