// The window as the program shows it after start-up, over a fixture tree, and
// an image chosen through the real open dialog.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/disk_image.h"
#include "support/file_dialog_user.h"
#include "support/fixture_tree.h"
#include "window/dfgh.h"
#include "window/qt/main_window.h"

namespace fendral {
namespace {

class StartUpViewTest : public ::testing::Test {
 protected:
  // The tree gets one volume at "/" and one disk of 2097152 sectors before Form_Load, so the load
  // finds both and the combo gets its two entries; processEvents lets the show take effect before
  // a test checks what is visible.
  StartUpViewTest() {
    fx.addVolume(QStringLiteral("/dev/sda1"), QStringLiteral("/"));
    fx.addDisk(QStringLiteral("sda"), 2097152, QStringLiteral("ATA"), QStringLiteral("Disk"), QStringLiteral("1"));
    state.Form_Load();
    window.show();
    QApplication::processEvents();
  }
  template <typename W>
  W* widget(const Control& c) {
    // Unlike ViewTest's widget, this gives nullptr without a test failure when the control's
    // widget is not a W.
    return qobject_cast<W*>(window.widgetOf(c));
  }

  // Members start in declaration order, and each one needs the one before it: state takes fx's
  // tree and window takes state.
  test::FixtureTree fx;
  dfgh state{Variant::Sector2026Wide, fx.tree()};
  MainWindow window{state};
};

TEST_F(StartUpViewTest, WindowShowsTheStartStateWithTheListFilled) {
  EXPECT_EQ(window.windowTitle(), state.caption.text());
  // The caption tag sits at characters 19 to 29 of the title.
  EXPECT_EQ(window.windowTitle().mid(19, 11), state.CaptionTag);
  auto* combo = widget<QComboBox>(state.Combo1);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "C:");
  // The second entry carries the physical drive with the fixture disk's 2097152 sectors.
  EXPECT_TRUE(combo->itemText(1).startsWith("\\\\.\\PhysicalDrive0\x01TotalSectors:\x01" "2097152"));
  EXPECT_EQ(combo->currentText(), "请选择物理磁盘或逻辑磁盘");
  EXPECT_FALSE(combo->isVisible());
  EXPECT_FALSE(widget<QLineEdit>(state.Text3)->isVisible());
  EXPECT_EQ(widget<QLineEdit>(state.Text9)->text(), "");

  // Command3 shows the combo. Activating entry 1, the physical drive, puts 2097151 in Text9, one
  // less than the disk's 2097152 sectors.
  widget<QPushButton>(state.Command3)->click();
  EXPECT_TRUE(combo->isVisible());
  emit combo->activated(1);
  EXPECT_EQ(widget<QLineEdit>(state.Text9)->text(), "2097151");
}

TEST_F(StartUpViewTest, ImageChosenInTheDialogFillsTheSourceAndBothSizes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("disk.img");
  { test::DiskImage(path, 2097152ull * 512); }
  // The helper clicks Command2 to open the real dialog, picks path in it and reports whether it
  // did, along with the filters the dialog showed.
  const auto pick = test::pickInFileDialog(path, [&] { widget<QPushButton>(state.Command2)->click(); });
  ASSERT_TRUE(pick.picked);
  EXPECT_EQ(pick.filters.value(3), "(*.raw) (*.raw)");  // the blank after the last pattern is no pattern
  auto* source = widget<QLineEdit>(state.Text3);
  EXPECT_TRUE(source->isVisible());
  EXPECT_EQ(source->text(), path);
  EXPECT_FALSE(widget<QComboBox>(state.Combo1)->isVisible());
  // For an image both sizes are the full 2097152 sectors, not one less as for the drive.
  EXPECT_EQ(widget<QLineEdit>(state.Text9)->text(), "2097152");
  EXPECT_EQ(widget<QLineEdit>(state.Text10)->text(), "2097152");
}

}  // namespace
}  // namespace fendral
