// The tables of the older exports: the rows they walk, their keep tests and
// the progress texts of the fragment table's export.
#include <gtest/gtest.h>

#include <array>

#include "report/older_sector_report.h"
#include "report/run_list_report.h"
#include "report/table_passes.h"

namespace fendral {
namespace {

TEST(OlderExports, LastRowOfFragLastRow) {
  const struct {
    const char* text;
    std::optional<double> row;
  } cases[] = {
      {"", 0},
      {" 0", 0},
      {"-1", -1},
      {"-40", -1},
      {"2.5", 2},
      {"3.5", 4},
      {"12ab", 12},
      {"2000000", 2e6},
      {"2000000.5", 2e6},
      {"2000000.6", std::nullopt},
      {"2000001", std::nullopt},
      {"1e400", std::nullopt},
      {"-1e400", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(fragLastRow(QString::fromLatin1(c.text)), c.row) << c.text;
}

TEST(OlderExports, TableAndFirstSectorTestsOfTheTableExport) {
  const struct {
    double first, last;
    std::uint8_t version, byte37;
    bool table, sector;
  } cases[] = {
      {1'310'719, 1'310'719, 1, 0, true, true},
      {1'310'720, 1'310'720, 1, 0, false, true},  // dropped before its sector is read
      {1'310'720, 1'310'721, 1, 0, true, true},
      {8, 8, 1, 1, true, true},
      {8, 8, 1, 2, true, false},
      {8, 9, 1, 255, true, true},  // byte 37 decides only for one page
      {8, 9, 0, 0, true, false},
      {9, 8, 1, 2, true, true},  // Last < First is no one-page fragment
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " byte 37 " << int(c.byte37));
    const FragRowValues row{.First = c.first, .Last = c.last, .Start = 64, .End = 79};
    EXPECT_EQ(passesTableTest(row, 1000), c.table);
    std::array<std::uint8_t, 512> sector{};
    sector[0] = c.version;
    sector[37] = c.byte37;
    EXPECT_EQ(passesFirstSectorTest(sector.data(), row), c.sector);
  }
}

TEST(OlderExports, ProgressTextsOfTheTableExport) {
  const QString label = QStringLiteral("L");
  const struct {
    double i, n;
    const char* text;  // nullptr: none
  } cases[] = {
      {0, 0, nullptr},
      {0, 1, "L 0"},
      {1, 1, nullptr},
      {2'500, 5'000, "L 50"},
      {2'550, 5'000, nullptr},
      {100, 300, "L 33.33"},
      {10'000, 20'000, "L 5"},
      {10'100, 20'000, nullptr},
      {1'000, 10'000, "L 1"},  // both rules apply: the second stands
      {100, 10'000, "L 1"},
      // i x 10,000 passes 2^31 from row 214,749 on.
      {215'000, 2'000'000, "L 1.075"},
      {2'000'000, 2'000'000, "L 10"},
  };
  for (const auto& c : cases) {
    const std::optional<QString> text = tableExportProgressText(label, c.i, c.n);
    EXPECT_EQ(text.value_or(QStringLiteral("none")), c.text ? QString::fromLatin1(c.text) : QStringLiteral("none"))
        << c.i << " of " << c.n;
  }
}

TEST(OlderExports, SixRulesForOnePageRowsOfTheRunList) {
  const struct {
    const char* why;
    std::vector<std::pair<int, std::uint8_t>> bytes;
    bool kept;
  } cases[] = {
      {"page number 1, whatever else", {{1, 15}, {32, 1}}, false},
      {"LVAL", {{4, 'L'}, {5, 'V'}, {6, 'A'}, {7, 'L'}, {32, 5}}, false},
      {"LVAL decides before page 0 of a file header", {{1, 15}, {4, 'L'}, {5, 'V'}, {6, 'A'}, {7, 'L'}}, false},
      {"page 0 of a file header page", {{1, 15}}, true},
      {"page 0 of another page", {{1, 1}}, false},
      {"byte 32 is 0 with a nonzero byte 34", {{34, 1}}, true},
      {"byte 32 is 0 with a nonzero byte 35", {{35, 2}}, true},
      {"bytes 32, 16 and 8 are 7, bytes 33 and 17 are 0", {{8, 7}, {16, 7}, {32, 7}}, false},
      {"the same with byte 17 = 1", {{8, 7}, {16, 7}, {17, 1}, {32, 7}}, true},
      {"byte 8 differs", {{8, 6}, {16, 7}, {32, 7}}, true},
      {"page 257: byte 32 is 1, byte 33 is 1", {{32, 1}, {33, 1}}, true},
      {"a sector of zeros: page number 0, no file header", {}, false},
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, 512> sector{};
    for (const auto& [at, value] : c.bytes) sector[at] = value;
    EXPECT_EQ(keepsOnePageRow(sector.data()), c.kept) << c.why;
  }
}

}  // namespace
}  // namespace fendral
