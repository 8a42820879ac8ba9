#pragma once
// The build variant, a plain value: the text helpers of every layer take it.

namespace fendral {

// The five build variants share one code base; they differ in a few texts and defaults.
enum class Variant { Sector2026Wide, Sector2025, Cluster2026, Cluster2025, Sector2026 };

}  // namespace fendral
