/*
 * Exercises the list actions of a dfgh window. The fixture holds a temporary drive D, a window
 * whose message boxes are captured into messages, and ListView1 with the fragment headers. The
 * tests cover header-click sorting and its sortKey and sortOrder, clearing and inverting check
 * marks on aserty, and the Command14 save of 1.txt and 11.txt. The save is also tried through
 * injected failing file operations and while it yields. Column autosizing is handed to
 * fitColumnsToHeaders.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include "support/failing_file_ops.h"
#include "support/temp_drive_c.h"
#include "window/dfgh.h"
#include "window/list_headers.h"

namespace fendral {
namespace {

class ListUtilitiesTest : public ::testing::Test {
 protected:
  ListUtilitiesTest() {
    // Message boxes only record their text, so the tests can count them and read what they say;
    // the title is dropped.
    w.showMessage = [this](const QString&, const QString& text) { messages << text; };
    setFragmentListHeaders(w.ListView1);
  }

  // Cell k of each row, with 0 being the row's own text, in the list's current order.
  QStringList column(const ListView& list, int k) const {
    QStringList cells;
    for (const ListRow& row : list.rows()) cells << row.cell(k);
    return cells;
  }
  QString blankFile() const { return QDir(driveD.path()).filePath("1.txt"); }
  QString rowsFile() const { return QDir(driveD.path()).filePath("11.txt"); }

  // Declared before w, so drive D is constructed before the window and destroyed after it.
  test::TempDriveD driveD;
  dfgh w{Variant::Sector2026Wide};
  QStringList messages;
};

// The header click reaches the sort through the list's own event, as the view raises it.
TEST_F(ListUtilitiesTest, AHeaderClickSortsDescendingFirstAndEachLaterClickReverses) {
  w.ListView1.addRow({"9", {"a", "5.5", "x"}, false});
  w.ListView1.addRow({"100", {"b", "7", "y"}, true});
  w.ListView1.addRow({"10", {"c", "6", "z"}, false});

  // The clicked index less one becomes sortKey, and the first sort is descending: 7, 6, 5.5 give
  // the rows 100, 10, 9.
  w.ListView1.columnClick(1);
  EXPECT_EQ(column(w.ListView1, 0), QStringList({"100", "10", "9"}));
  EXPECT_EQ(column(w.ListView1, 1), QStringList({"b", "c", "a"}));  // rows move whole
  EXPECT_TRUE(w.ListView1.rows()[0].checked);
  EXPECT_EQ(w.ListView1.sortKey, 0);
  EXPECT_EQ(w.ListView1.sortOrder, 1);
  EXPECT_TRUE(w.ListView1.sorted);

  w.ListView1.columnClick(1);
  EXPECT_EQ(column(w.ListView1, 0), QStringList({"9", "10", "100"}));

  // Another column: the order still flips from the last sort, and the fraction comes back whole.
  w.ListView1.columnClick(3);
  EXPECT_EQ(w.ListView1.sortKey, 2);
  EXPECT_EQ(column(w.ListView1, 2), QStringList({"7", "6", "6"}));
  EXPECT_EQ(column(w.ListView1, 0), QStringList({"100", "9", "10"}));

  // Beyond the tenth column only the sort key changes.
  w.ListView1.columnClick(11);
  // The order stays at 1, as the third click left it.
  EXPECT_EQ(w.ListView1.sortKey, 10);
  EXPECT_EQ(w.ListView1.sortOrder, 1);
  EXPECT_EQ(column(w.ListView1, 0), QStringList({"100", "9", "10"}));
}

TEST_F(ListUtilitiesTest, CheckMarksOfTheRunListAreClearedOrInverted) {
  setFragmentListHeaders(w.aserty);
  const bool marks[] = {true, false, true};
  for (bool m : marks) w.aserty.addRow({"1", {"2", "3", "4"}, m});
  auto checks = [&] {
    std::vector<bool> out;
    for (const ListRow& row : w.aserty.rows()) out.push_back(row.checked);
    return out;
  };
  // Command10 inverts every mark; Command9_Click clears them all.
  w.Command10.click();
  EXPECT_EQ(checks(), std::vector<bool>({false, true, false}));
  w.Command10.click();
  EXPECT_EQ(checks(), std::vector<bool>({true, false, true}));
  w.Command9_Click();
  EXPECT_EQ(checks(), std::vector<bool>({false, false, false}));
}

TEST_F(ListUtilitiesTest, SaveWithNoCheckedRowsWritesTwoEmptyLines) {
  w.ListView1.addRow({"1", {"2", "3", "4"}, false});
  w.Command14.click();
  // With nothing checked, each file holds just one CRLF and no message is raised.
  EXPECT_EQ(test::fileBytes(blankFile()), "\r\n");
  EXPECT_EQ(test::fileBytes(rowsFile()), "\r\n");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ListUtilitiesTest, SaveWritesTheCheckedRowsInCodePage936) {
  w.ListView1.addRow({"1", {"2", "100", "200"}, true});
  w.ListView1.addRow({"5", {"6", "700", "800"}, false});
  w.ListView1.addRow({"碎片", {"9", "开始", "结束"}, true});
  w.Command14_Click();
  EXPECT_EQ(test::fileBytes(blankFile()), "\r\n");
  // Only checked rows are written, each as savedRowLine encodes it in code page 936, followed by
  // one closing CRLF; the unchecked row 5 is absent.
  EXPECT_EQ(test::fileBytes(rowsFile()), "1 2 100 200\r\n\xCB\xE9\xC6\xAC 9 \xBF\xAA\xCA\xBC \xBD\xE1\xCA\xF8\r\n\r\n");
}

// A pair that cannot be written is said in a message box; the earlier pair
// stays whole and the window goes on, so a later save succeeds.
TEST_F(ListUtilitiesTest, ASaveThatCannotBeWrittenLeavesTheEarlierFiles) {
  const struct {
    const char* name;
    int failWrite;
    bool folderGone;
    const char* reason;
  } cases[] = {
      {"the second file's write", 2, false, "11.txt"},
      {"the folder of drive D is gone", 0, true, "does not exist"},
  };
  w.ListView1.addRow({"1", {"2", "3", "4"}, true});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDriveD drive;
    const QString blank = QDir(drive.path()).filePath("1.txt");
    const QString rows = QDir(drive.path()).filePath("11.txt");
    for (const QString& path : {blank, rows}) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("earlier");
    }
    // Drive D is pointed at a folder that does not exist, so neither file can be opened.
    if (c.folderGone) drive.pointAt(QDir(drive.path()).filePath("gone"));
    test::FailingFileOps ops;
    ops.failWrite = c.failWrite;
    w.fileOps = &ops;
    messages.clear();
    w.Command14_Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(c.reason)) << messages[0].toStdString();
    // Neither file changes, even in the case where only the second write failed.
    EXPECT_EQ(test::fileBytes(blank), "earlier");
    EXPECT_EQ(test::fileBytes(rows), "earlier");
    // Restored before ops goes out of scope, since the window outlives each loop pass.
    w.fileOps = &systemFileOps();
  }
  messages.clear();
  w.Command14_Click();
  EXPECT_TRUE(messages.isEmpty());
  // The fixture's own drive D, with the earlier failures behind it.
  EXPECT_EQ(test::fileBytes(rowsFile()), "1 2 3 4\r\n\r\n");
}

// The save yields after each row: the list may be emptied meanwhile, a second
// press does nothing, and a window that closes then saves nothing.
TEST_F(ListUtilitiesTest, WhatHappensDuringTheSavesYields) {
  for (int i = 0; i < 3; ++i) w.ListView1.addRow({QString::number(i), {"a", "b", "c"}, true});
  // The hook runs at each yield; clearing the list after the first row leaves only row 0 written.
  w.Yield.setTestHook([&](std::uint64_t) { w.ListView1.clearRows(); });
  w.Command14_Click();
  EXPECT_EQ(test::fileBytes(rowsFile()), "0 a b c\r\n\r\n");

  for (int i = 0; i < 3; ++i) w.ListView1.addRow({QString::number(i), {"a", "b", "c"}, true});
  int yields = 0;
  w.Yield.setTestHook([&](std::uint64_t) {
    if (yields++ == 0) w.Command14.click();  // a second press meanwhile does nothing
  });
  w.Command14_Click();
  // One yield per row; the nested press neither added lines nor started a second save.
  EXPECT_EQ(yields, 3);
  EXPECT_EQ(test::fileBytes(rowsFile()), "0 a b c\r\n1 a b c\r\n2 a b c\r\n\r\n");

  QFile::remove(blankFile());
  QFile::remove(rowsFile());
  // The window starts closing during the first yield, after which no file is created at all.
  w.Yield.setTestHook([&](std::uint64_t) { w.closing = true; });
  w.Command14_Click();
  w.Yield.setTestHook(nullptr);
  EXPECT_FALSE(QFile::exists(blankFile()));
  EXPECT_FALSE(QFile::exists(rowsFile()));
}

TEST_F(ListUtilitiesTest, ColumnWidthsAreTheViewsToSet) {
  ListView empty("empty", {}, 9);
  // A list with no columns counts as sized; ListView1 fails while no fitColumnsToHeaders is set.
  EXPECT_TRUE(w.AutoSizeColumnHeaders(empty));  // nothing to size
  EXPECT_FALSE(w.AutoSizeColumnHeaders(w.ListView1));  // no view to size them
  QStringList asked;
  w.fitColumnsToHeaders = [&](const ListView& list) {
    asked = list.columns();
    return true;
  };
  EXPECT_TRUE(w.AutoSizeColumnHeaders(w.ListView1));
  EXPECT_EQ(asked, w.ListView1.columns());
}

}  // namespace
}  // namespace fendral
