#include "sources/large_to_single.h"

namespace fendral {

// The conversion rounds to nearest, ties to even, in the default rounding mode.
float LargeToSingle(std::uint32_t lowHalf, std::uint32_t highHalf) {
  return static_cast<float>(std::uint64_t{highHalf} << 32 | lowHalf);
}

}  // namespace fendral
