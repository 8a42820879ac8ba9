#pragma once
// Twips to pixels at the window's design resolution of 96 dpi: 15 twips a pixel.

namespace fendral {

inline int pixelsOf(int twips) { return (twips + 7) / 15; }

}  // namespace fendral
