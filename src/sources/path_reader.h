#pragma once
// Reads the path of a database file (drive letter, colon, backslash, rest) out
// of the start of page 32 of a data file, where the file list is stored as
// blank-padded UTF-16 text.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

#include "sources/variant.h"

namespace fendral {

// hexText: the hexadecimal text of the page's first 1,024 bytes (two SectorHex
// texts joined); missing characters count 0. The empty text when no path start
// is found. The path ends at its first zero unit (U+0000), if any. The parked box Text48 that some variants set to "ok" is the
// window's business: the caller sets it.
QString h_to_path(QStringView hexText, Variant variant);
// The same reading straight from the page's bytes (up to 1,024 are used).
QString pathFromPageBytes(std::span<const std::uint8_t> bytes, Variant variant);

}  // namespace fendral
