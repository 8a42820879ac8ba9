#pragma once
#include <cstdint>

namespace fendral {

// A 64-bit byte count given as two unsigned 32-bit halves, as the nearest
// 32-bit floating-point number (ties to even): 4,294,967,295 gives 4,294,967,296.
float LargeToSingle(std::uint32_t lowHalf, std::uint32_t highHalf);

}  // namespace fendral
