/*
 * Checks that sectorHex turns a 512-byte sector into 1,024 upper-case hex digits, two per byte, in
 * byte order, matching QByteArray::toHex made upper-case.
 */
#include <QByteArray>

#include <vector>

#include <gtest/gtest.h>

#include "sources/sector_hex.h"

namespace fendral {
namespace {

TEST(SectorHexTest, TwoUpperCaseDigitsPerByteInOrder) {
  std::vector<std::uint8_t> sector(512);
  for (int k = 0; k < 512; ++k) sector[k] = static_cast<std::uint8_t>(k * 37 + 11);
  // Fixed ends pin the order and the padding: 0x0A must show its leading zero, and 0xFF comes
  // last.
  sector[0] = 0x0A;
  sector[1] = 0x00;
  sector[511] = 0xFF;
  const QString text = sectorHex(sector);
  ASSERT_EQ(text.size(), 1024);
  EXPECT_EQ(text.left(4), QStringLiteral("0A00"));
  EXPECT_EQ(text.right(2), QStringLiteral("FF"));
  const QByteArray bytes(reinterpret_cast<const char*>(sector.data()), 512);
  EXPECT_EQ(text, QString::fromLatin1(bytes.toHex().toUpper()));
}

}  // namespace
}  // namespace fendral
