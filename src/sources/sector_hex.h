#pragma once
// Bytes as hexadecimal text: two upper-case digits per byte, byte 0 first.
#include <QString>

#include <cstdint>
#include <span>

namespace fendral {

// For a 512-byte sector this is its SectorHex of 1,024 characters.
QString sectorHex(std::span<const std::uint8_t> bytes);

}  // namespace fendral
