/*
 * Maps each build variant to a fixed lowercase name and back by a linear search of the one shared
 * table, so both directions always agree.
 */
#include "window/variant_names.h"

#include <array>
#include <utility>

namespace fendral {

namespace {
constexpr std::array<std::pair<Variant, const char*>, 5> kNames{{
    {Variant::Sector2026Wide, "sector-2026-wide"},
    {Variant::Sector2025, "sector-2025"},
    {Variant::Cluster2026, "cluster-2026"},
    {Variant::Cluster2025, "cluster-2025"},
    {Variant::Sector2026, "sector-2026"},
}};
}  // namespace

QString variantName(Variant v) {
  for (const auto& [variant, name] : kNames)
    if (variant == v) return QString::fromLatin1(name);
  // A value missing from the table gives an empty string.
  return {};
}

std::optional<Variant> variantFromName(const QString& name) {
  for (const auto& [variant, text] : kNames)
    if (name == QLatin1String(text)) return variant;
  // Names match only exactly, case included; any other text gives no variant.
  return std::nullopt;
}

}  // namespace fendral
