// Model and widgets bound both ways: a user's edit reaches the model, a model
// change reaches the widget, clicks and selections run the model's handlers.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "window/qt/view_fixture.h"

namespace fendral {
namespace {

using BindingTest = ViewTest;

// Typing into the widget updates the model's text. setText on the model reaches the widget with
// its leading space kept, and disabling the model disables the widget.
TEST_F(BindingTest, TextBoxEditsGoBothWays) {
  auto* text9 = widget<QLineEdit>(state.Text9);
  ASSERT_NE(text9, nullptr);
  text9->setFocus();
  type(text9, "2097151");
  EXPECT_EQ(state.Text9.text(), "2097151");
  state.Text9.setText(" 1953525120");
  EXPECT_EQ(text9->text(), " 1953525120");
  state.Text9.setEnabled(false);
  EXPECT_FALSE(text9->isEnabled());
}

// The model keeps the CR LF pair, while the widget shows a lone line feed. After typing, the
// model's text has CR LF again with the typed character at its end.
TEST_F(BindingTest, StatusBoxKeepsCrLfInTheModel) {
  auto* text7 = widget<QPlainTextEdit>(state.Text7);
  ASSERT_NE(text7, nullptr);
  state.Text7.setText("line one\r\nline two");
  state.Text7.setVisible(true);
  EXPECT_TRUE(text7->isVisible());
  EXPECT_EQ(text7->toPlainText(), "line one\nline two");
  text7->moveCursor(QTextCursor::End);
  type(text7, "!");
  EXPECT_EQ(state.Text7.text(), "line one\r\nline two!");
}

TEST_F(BindingTest, UserSelectionInTheComboRunsItsClickTypingRunsNothing) {
  auto* combo = widget<QComboBox>(state.Combo1);
  ASSERT_NE(combo, nullptr);
  int clicks = 0;
  QString chosen;
  state.Combo1.setClickHandler([&] {
    ++clicks;
    chosen = state.Combo1.text();
  });
  state.Combo1.addItem("C:");
  state.Combo1.addItem("D:");
  // A text not among the items becomes the shown text without adding an item, so the count stays
  // 2.
  state.Combo1.setText("请选择物理磁盘或逻辑磁盘");
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), "请选择物理磁盘或逻辑磁盘");

  // A user's choice from the list: the combo reports it as activated.
  combo->setCurrentIndex(1);
  // setCurrentIndex alone does not emit activated, so the test emits it as a user's choice would.
  // Only that signal runs the click handler.
  emit combo->activated(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(chosen, "D:");

  combo->lineEdit()->selectAll();
  type(combo->lineEdit(), "C:");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Typing and Enter change the model's text. The click count and item count show that neither ran
  // the handler nor added an item.
  QApplication::sendEvent(combo->lineEdit(), &enter);
  EXPECT_EQ(state.Combo1.text(), "C:");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(combo->count(), 2);
}

TEST_F(BindingTest, ButtonClickRunsTheModelsClick) {
  int clicks = 0;
  state.Command14.setClickHandler([&] { ++clicks; });
  widget<QPushButton>(state.Command14)->click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(BindingTest, Command7ClosesTheWindow) {
  // Command7 both hides the window and sets closing in the model.
  widget<QPushButton>(state.Command7)->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(state.closing);
}

TEST_F(BindingTest, ProgressBarShowsAFloatingPointValueInItsRange) {
  auto* bar = widget<QProgressBar>(state.ProgressBar1);
  ASSERT_NE(bar, nullptr);
  struct Case {
    double min, max, value;
    double fraction;
  };
  // The cases include a value above the maximum, which shows as a full bar, and a range starting
  // at 10.
  const Case cases[] = {{0, 100, 0, 0}, {0, 1, 0.25, 0.25}, {0, 1, 1, 1}, {0, 1, 2, 1}, {10, 20, 15, 0.5}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    state.ProgressBar1.setMinimum(c.min);
    state.ProgressBar1.setMaximum(c.max);
    state.ProgressBar1.setValue(c.value);
    // The widget's integer value is compared as a fraction of its own range, so the widget's scale
    // may differ from the model's double one.
    EXPECT_DOUBLE_EQ(double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()), c.fraction)
        << c.min << ".." << c.max << " at " << c.value;
  }
}

TEST_F(BindingTest, ListViewShowsColumnsRowsAndCheckMarks) {
  auto* list = widget<QTreeWidget>(state.ListView1);
  ASSERT_NE(list, nullptr);
  int clickedColumn = 0;
  state.ListView1.setColumnClickHandler([&](int column) { clickedColumn = column; });
  // Columns are numbered from 1 in the model. Each header text is passed with its spaces as given
  // and shown unchanged.
  for (int i = 1; auto header : {"id1 ", "id2 ", "开始扇区 ", " 结束扇区 "}) state.ListView1.addColumn(i++, header);
  state.ListView1.addRow({"1", {"2", "100", "200"}, false});
  state.ListView1.addRow({"3", {"4", "300", "400"}, true});
  // Pending events run before the tree is inspected.
  QApplication::processEvents();
  ASSERT_EQ(list->columnCount(), 4);
  EXPECT_EQ(list->headerItem()->text(2), "开始扇区 ");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(1)->text(3), "400");
  EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);

  // A check set in the widget reaches the model's row.
  list->topLevelItem(0)->setCheckState(0, Qt::Checked);  // as a user's click on the box does
  EXPECT_TRUE(state.ListView1.rows()[0].checked);
  emit list->header()->sectionClicked(2);
  // The widget's zero-based section 2 reaches the handler as the model's column 3.
  EXPECT_EQ(clickedColumn, 3);

  state.ListView1.clearRows();
  QApplication::processEvents();
  EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(BindingTest, CaptionChangesRetitleTheWindow) {
  // The window's title follows the caption, both at start and after every change.
  EXPECT_EQ(window->windowTitle(), state.caption.text());
  state.caption.setText("墨瓦特数据库恢复服务中心  TEL: 55501000123 技术支持");
  EXPECT_EQ(window->windowTitle(), "墨瓦特数据库恢复服务中心  TEL: 55501000123 技术支持");
}

}  // namespace
}  // namespace fendral
