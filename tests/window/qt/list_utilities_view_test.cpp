// The list utilities through the Qt view: a click on a header of the fragment
// list sorts its rows, the save button reached by the keyboard writes its files.
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "support/temp_drive_c.h"
#include "window/list_headers.h"
#include "window/qt/view_fixture.h"

namespace fendral {
namespace {

// The fragment list starts with first columns 9, 100 and 10 in that order. Only the row of 100 is
// checked.
class ListUtilitiesViewTest : public ViewTest {
 protected:
  ListUtilitiesViewTest() {
    setFragmentListHeaders(state.ListView1);
    state.ListView1.addRow({"9", {"1", "100", "200"}, false});
    state.ListView1.addRow({"100", {"2", "300", "400"}, true});
    state.ListView1.addRow({"10", {"3", "500", "600"}, false});
    QApplication::processEvents();
  }

  // A user's mouse click on a column header of the list.
  void clickHeader(QTreeWidget* list, int section) {
    QHeaderView* header = list->header();
    // The point is the middle of the section, in the header viewport's coordinates, which the
    // events below are sent to.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    QApplication::processEvents();
  }

  static QStringList shown(QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
    return texts;
  }
};

TEST_F(ListUtilitiesViewTest, AClickOnAHeaderSortsTheRows) {
  auto* list = widget<QTreeWidget>(state.ListView1);
  ASSERT_NE(list, nullptr);
  clickHeader(list, 0);
  // The first click orders the first column by number, largest first, not by text. The second
  // column and the check mark move with their rows.
  EXPECT_EQ(shown(list, 0), QStringList({"100", "10", "9"}));
  EXPECT_EQ(shown(list, 1), QStringList({"2", "3", "1"}));
  EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
  clickHeader(list, 0);
  // A second click on the same header reverses the order.
  EXPECT_EQ(shown(list, 0), QStringList({"9", "10", "100"}));
}

TEST_F(ListUtilitiesViewTest, Command14ReachedByTheKeyboardWritesItsTwoFiles) {
  test::TempDriveD driveD;
  auto* button = widget<QPushButton>(state.Command14);
  ASSERT_NE(button, nullptr);
  button->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  // Space pressed and released on the focused button clicks it, as the keyboard does.
  QApplication::sendEvent(button, &press);
  QApplication::sendEvent(button, &release);
  EXPECT_EQ(test::fileBytes(QDir(driveD.path()).filePath("1.txt")), "\r\n");
  // 11.txt holds the checked row, then an empty line. 1.txt holds only a CR LF.
  EXPECT_EQ(test::fileBytes(QDir(driveD.path()).filePath("11.txt")), "100 2 300 400\r\n\r\n");
}

TEST_F(ListUtilitiesViewTest, ColumnsAreSizedToTheirHeaders) {
  auto* list = widget<QTreeWidget>(state.ListView1);
  ASSERT_NE(list, nullptr);
  // Stretching is turned off so that the last section does not fill the header's width.
  list->header()->setStretchLastSection(false);
  for (int i = 0; i < 4; ++i) list->header()->resizeSection(i, 3);
  // Every section is shrunk to 3 pixels first. AutoSizeColumnHeaders returns true and gives each
  // section its size hint.
  EXPECT_TRUE(state.AutoSizeColumnHeaders(state.ListView1));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list->header()->sectionSize(i), list->header()->sectionSizeHint(i)) << i;
    EXPECT_GT(list->header()->sectionSize(i), 3) << i;
  }
}

}  // namespace
}  // namespace fendral
