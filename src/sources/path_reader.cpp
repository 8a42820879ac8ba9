#include "sources/path_reader.h"

#include <algorithm>
#include <array>

#include "sources/bytes.h"
#include "sources/digit_conversions.h"
#include "sources/number_texts.h"

namespace fendral {

namespace {

constexpr int kUnits = 512;     // 1,024 bytes as UTF-16 units
constexpr int kPathEnd = 300;   // the path is read up to this unit (from 1)
constexpr char16_t kBlank = 32;

// Units numbered from 1, as the file list counts them; index 0 unused.
using PageUnits = std::array<std::uint16_t, kUnits + 8>;

QString readPath(const PageUnits& u, Variant variant) {
  const int lastStart = variant == Variant::Sector2026Wide ? 301 : 300;
  int st = 0;
  for (int a = 1; a <= lastStart; ++a)  // the last start found wins
    if (u[a] == kBlank && u[a + 2] == kBlank && u[a + 5] == ':' && u[a + 6] == '\\') st = a + 4;
  QString path;
  if (st == 0) return path;
  for (int i = st; i <= kPathEnd; ++i) {
    const std::uint16_t unit = u[i];
    // The list pads with blanks: a zero is no character of a path but a
    // sector that could not be read, and a report's reader ends the text there.
    if (unit == 0) break;
    if (unit == kBlank) continue;  // blank padding, also inside the path
    if (variant == Variant::Sector2026Wide && unit >= 256)
      path += QLatin1Char(' ') + spacedDecimalText(unit);
    else
      path += QChar(unit);
  }
  return path;
}

}  // namespace

QString h_to_path(QStringView hexText, Variant variant) {
  PageUnits u{};
  for (int n = 1; n <= kUnits; ++n) {
    const qsizetype at = 4 * n - 4;  // characters 4n-3 to 4n, from 0
    const auto low = s_to_d(hexText.mid(std::min(at, hexText.size()), 2));
    const auto high = s_to_d(hexText.mid(std::min(at + 2, hexText.size()), 2));
    u[n] = static_cast<std::uint16_t>(high * 256 + low);
  }
  return readPath(u, variant);
}

QString pathFromPageBytes(std::span<const std::uint8_t> bytes, Variant variant) {
  PageUnits u{};
  std::array<std::uint8_t, 2 * kUnits> page{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), page.size()), page.begin());
  for (int n = 1; n <= kUnits; ++n) u[n] = le16(page.data(), 2 * n - 2);
  return readPath(u, variant);
}

}  // namespace fendral
