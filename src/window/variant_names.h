/*
 * Declares the two conversions between a variant and its name.
 */
#pragma once
#include <QString>

#include <optional>

#include "sources/variant.h"

namespace fendral {

QString variantName(Variant v);
std::optional<Variant> variantFromName(const QString& name);

}  // namespace fendral
