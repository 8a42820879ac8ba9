#pragma once
#include <QString>

#include <optional>

namespace fendral {

// The five build variants share one code base; they differ in a few texts and defaults.
enum class Variant { Sector2026Wide, Sector2025, Cluster2026, Cluster2025, Sector2026 };

QString variantName(Variant v);
std::optional<Variant> variantFromName(const QString& name);

}  // namespace fendral
