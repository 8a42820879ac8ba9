/*
 * Tests the pure helpers behind the fragment list. sortCell reads a cell as a whole number or as
 * text, giving the text it shows after a sort. sortedByColumn orders copies of ListRow by one
 * column: ascending puts numbers before texts, ties keep their input order, and check marks move
 * with their rows. savedRowLine formats one row for the save file.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "window/list_utilities/list_sort.h"
#include "window/list_utilities/saved_rows.h"

namespace fendral {
namespace {

TEST(ListSortTest, ACellIsItsWholeNumberOrItsText) {
  const struct {
    const char16_t* cell;
    std::optional<double> number;
    const char16_t* after;
  } cases[] = {
      {u"9", 9, u"9"},
      {u"2.5", 3, u"3"},  // the padding rounds halves away from zero
      {u"2.4", 2, u"2"},
      {u"-2.5", -3, u"-3"},
      {u"-0.4", 0, u"0"},
      {u" 7 ", 7, u"7"},
      {u"1e3", 1000, u"1000"},
      {u"00000000000042", 42, u"42"},
      {u"123456789012345678", 123456789012345678.0, u"123456789012345680"},
      {u"", std::nullopt, u""},
      {u"abc", std::nullopt, u"abc"},
      {u"12ab", std::nullopt, u"12ab"},  // a number that does not fill the cell is no number
      {u"开始扇区", std::nullopt, u"开始扇区"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.cell).toStdString());
    // The eighteen-digit case shows the cell held as a double: 123456789012345678 has no exact
    // double, and the nearest one prints as 123456789012345680.
    const SortCell cell = sortCell(QString::fromUtf16(c.cell));
    EXPECT_EQ(cell.number, c.number);
    EXPECT_EQ(cell.text, QString::fromUtf16(c.after));
  }
}

// Rows with an id as their text and the sorted cell as sub-item 1.
std::vector<ListRow> rowsOf(const QStringList& cells) {
  std::vector<ListRow> rows;
  for (int i = 0; i < cells.size(); ++i)
    rows.push_back({QString::number(i), cells[i].isNull() ? QStringList() : QStringList{cells[i]}, i % 2 == 1});
  return rows;
}

TEST(ListSortTest, RowsAreOrderedByTheNumbersOfTheColumn) {
  const struct {
    const char* name;
    QStringList cells;
    bool descending;
    QStringList ids;    // row order after the sort
    QStringList after;  // the column after the sort, in that order
  } cases[] = {
      {"first sort, descending", {"9", "100", "10"}, true, {"1", "2", "0"}, {"100", "10", "9"}},
      {"then ascending", {"100", "10", "9"}, false, {"2", "1", "0"}, {"9", "10", "100"}},
      {"a fraction comes back whole", {"1.5", "10", "0.25"}, false, {"2", "0", "1"}, {"0", "2", "10"}},
      {"negative numbers by value", {"-5", "3", "-10"}, false, {"2", "0", "1"}, {"-10", "-5", "3"}},
      {"more than 14 digits by value", {"100000000000000", "99999999999999"}, false, {"1", "0"},
       {"99999999999999", "100000000000000"}},
      {"texts after the numbers, case aside", {"b", "5", "A"}, false, {"1", "2", "0"}, {"5", "A", "b"}},
      {"and before them descending", {"b", "5", "A"}, true, {"0", "2", "1"}, {"b", "A", "5"}},
      {"equal cells keep their order", {"7", "7.0", "3", "07"}, true, {"0", "1", "3", "2"}, {"7", "7", "7", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Trace of the fraction case: the cells become 2, 10 and 0, so ascending gives ids 2, 0, 1. In
    // the equal-cells case 7, 7.0 and 07 all become 7 and keep ids 0, 1, 3 ahead of 3.
    const std::vector<ListRow> sorted = sortedByColumn(rowsOf(c.cells), 1, c.descending);
    QStringList ids, after;
    for (const ListRow& row : sorted) {
      ids << row.text;
      after << row.cell(1);
      EXPECT_EQ(row.checked, row.text.toInt() % 2 == 1) << "the check mark moves with its row";
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(after, c.after);
  }
}

TEST(ListSortTest, TheFirstColumnIsTheRowsTextAndAMissingCellStaysMissing) {
  std::vector<ListRow> rows{{"20", {"x"}, false}, {"3", {}, false}, {"", {"y"}, false}};
  // Column 0 sorts by the row text: "3" and "20" are numbers, ordered by value, and the empty
  // text, which is no number, comes after them.
  const std::vector<ListRow> byText = sortedByColumn(rows, 0, false);
  ASSERT_EQ(byText.size(), 3u);
  EXPECT_EQ(byText[0].text, "3");
  EXPECT_EQ(byText[1].text, "20");
  EXPECT_EQ(byText[2].subItems, QStringList{"y"});
  // No row has a third column; the sort must still run and leave each row's sub-items as they
  // were.
  const std::vector<ListRow> byThird = sortedByColumn(rows, 3, true);
  for (const ListRow& row : byThird) EXPECT_LE(row.subItems.size(), 1) << "no cell is made for the sort";
}

TEST(SavedRowsTest, ARowIsItsTextAndThreeSubItems) {
  const struct {
    ListRow row;
    const char16_t* line;
  } cases[] = {
      {{"1", {"2", "100", "200"}, true}, u"1 2 100 200\r\n"},
      {{"1", {"2", "3", "4", "5", "6"}, true}, u"1 2 3 4\r\n"},
      {{"1", {}, true}, u"1   \r\n"},
      {{"碎片", {"", "开始", "结束"}, true}, u"碎片  开始 结束\r\n"},
  };
  // The line is the text plus exactly three sub-items, each after a space: missing ones stay
  // blank, extra ones are dropped, and the line ends in CRLF.
  for (const auto& c : cases) EXPECT_EQ(savedRowLine(c.row), QString::fromUtf16(c.line));
}

}  // namespace
}  // namespace fendral
