/*
 * Checks basic control rules: a timer delivers ticks only while enabled, a combo selection raises
 * click at once and ignores unknown entries, list positions count from one, and a caption signals
 * only real changes.
 */
#include <gtest/gtest.h>

#include "window/control.h"

namespace fendral {
namespace {

TEST(ControlTest, TimerRaisesItsEventOnlyWhileEnabled) {
  Timer t("raw", 1000, nullptr);
  int ticks = 0;
  t.setTickHandler([&] { ++ticks; });
  // The later count of 1 shows that the tick dropped while disabled is not delivered afterwards.
  t.setEnabled(false);
  t.tick();
  EXPECT_EQ(ticks, 0);
  t.setEnabled(true);
  t.tick();
  EXPECT_EQ(ticks, 1);
}

TEST(ControlTest, SelectingAComboEntryShowsItAndRaisesClickAtOnce) {
  ComboBox combo("Combo1", "Combo1", {}, 9);
  combo.addItem("C:");
  combo.addItem("D:");
  QString seen;
  combo.setClickHandler([&] { seen = combo.text(); });
  combo.select(1);
  EXPECT_EQ(seen, "D:");
  combo.select(2);  // no such entry: nothing happens
  EXPECT_EQ(combo.text(), "D:");
}

TEST(ControlTest, ListViewPositionsCountFromOne) {
  ListView list("ListView1", {}, 9);
  list.addColumn(1, "id2 ");
  // Inserting again at position 1 puts id1 in front of id2.
  list.addColumn(1, "id1 ");
  list.addColumn(3, " 结束扇区 ");
  EXPECT_EQ(list.columns(), QStringList({"id1 ", "id2 ", " 结束扇区 "}));
  list.addRow({"1", {"a"}, false});
  list.addRow({"2", {"b"}, false});
  int changes = 0;
  QObject::connect(&list, &Control::changed, [&] { ++changes; });
  list.setChecked(2, true);
  // There are only two rows, so this call checks nothing and emits no change.
  list.setChecked(3, true);  // beyond the last row
  EXPECT_FALSE(list.rows()[0].checked);
  EXPECT_TRUE(list.rows()[1].checked);
  EXPECT_EQ(changes, 1);
}

TEST(ControlTest, CaptionTellsItsChanges) {
  Caption caption("fendral");
  int changes = 0;
  QObject::connect(&caption, &Caption::changed, [&] { ++changes; });
  // The caption already holds this text, so only the next call signals.
  caption.setText("fendral");
  caption.setText("centre  TEL: 12345678901");
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace fendral
