/*
 * Drives the dfgh window's developer buttons, by click or by calling their handlers, and checks
 * what each one leaves behind. The checks cover the status box Text7, the two progress bars,
 * Label4 and the disk access the window holds. Every test builds its own window. hideAnalysis
 * first puts the analysis controls into a known state, so any change a button makes stands out
 * against it.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "report/report_texts.h"
#include "support/disk_image.h"
#include "window/dfgh.h"
#include "window/window_texts.h"

namespace fendral {
namespace {

QString startText() {
  // Built from the same window texts the window uses, so a change to the addressee or the contact
  // line moves the expectation with it.
  return fragmentAnalysisStartText(windowTexts().addressee, windowTexts().contactLine);
}

// As start-up leaves them: the analysis bar and its label hidden.
void hideAnalysis(dfgh& w) {
  w.ProgressBar2.setVisible(false);
  w.Label4.setVisible(false);
  // The half value and "before" are sentinels: a button that leaves the bar or the status box
  // alone shows them unchanged afterwards, as the last test relies on.
  w.ProgressBar2.setValue(0.5);
  w.Text7.setText("before");
}

TEST(DeveloperButtonsTest, Command17ShowsTheReportsOpeningAsItsVariantDoes) {
  const struct {
    Variant variant;
    bool startText;  // the start text and the bar shown
  } cases[] = {
      {Variant::Sector2026Wide, true}, {Variant::Cluster2026, true}, {Variant::Sector2026, true},
      {Variant::Sector2025, false},    {Variant::Cluster2025, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(variantName(c.variant).toStdString());
    dfgh w(c.variant);
    hideAnalysis(w);
    w.Command17.click();
    // The 2025 variants leave the sentinel text in place; the others replace it with the start
    // text and show the bar.
    EXPECT_EQ(w.Text7.text(), c.startText ? startText() : "before");
    EXPECT_EQ(w.ProgressBar2.visible(), c.startText);
    // The range and value are set in every variant, and the label shown.
    EXPECT_EQ(w.ProgressBar2.minimum(), 0);
    EXPECT_EQ(w.ProgressBar2.maximum(), 1);
    EXPECT_EQ(w.ProgressBar2.value(), 0);
    EXPECT_TRUE(w.Label4.visible());
    EXPECT_EQ(w.Label4.text(), "碎片分析");
  }
}

TEST(DeveloperButtonsTest, Command13And15SetTheScanBarAndTheStatusBox) {
  dfgh w(Variant::Sector2025);
  hideAnalysis(w);
  w.Command13.click();
  EXPECT_EQ(w.Text7.text(), "开始碎片分析!");
  EXPECT_EQ(w.ProgressBar1.maximum(), 1);
  EXPECT_FALSE(w.ProgressBar2.visible());

  w.Command15.click();
  EXPECT_EQ(w.Text7.text(), startText());
  EXPECT_EQ(w.ProgressBar1.value(), 1);
  EXPECT_EQ(w.Label3.text(), "扫描完成100%");
  EXPECT_TRUE(w.ProgressBar2.visible());
  EXPECT_EQ(w.ProgressBar2.value(), 0);
  EXPECT_EQ(w.Label4.text(), "碎片分析");
}

// They close the window's own access to a source; a second close changes nothing.
TEST(DeveloperButtonsTest, CommandsThatCloseTheDiskCloseTheWindowsAccess) {
  QTemporaryDir dir;
  test::DiskImage image(dir.filePath("disk.img"), 4096);
  for (void (dfgh::*click)() : {&dfgh::Command11_Click, &dfgh::Command13_Click, &dfgh::Command15_Click,
                                &dfgh::Command17_Click}) {
    dfgh w(Variant::Sector2026Wide);
    // The image path is given the Windows device-namespace prefix, the way a raw disk is named to
    // OpenDisk.
    ASSERT_TRUE(w.disk.OpenDisk("\\\\.\\" + image.path()));
    const std::int32_t handle = w.disk.hDisk;
    (w.*click)();
    // After one call the window holds no open descriptor, whichever of the four handlers ran.
    EXPECT_TRUE(w.disk.openDescriptors().empty());
    (w.*click)();
    // hDisk still holds the number it had while open: the close does not reset the field, and a
    // second close leaves it alone.
    EXPECT_EQ(w.disk.hDisk, handle);
  }
}

TEST(DeveloperButtonsTest, TheOthersChangeNothingInTheWindow) {
  dfgh w(Variant::Sector2026Wide);
  hideAnalysis(w);
  w.Command12.click();
  w.Command16.click();
  w.MakeContactAddr();
  w.Command4.click();
  EXPECT_EQ(w.Text7.text(), "before");
  EXPECT_FALSE(w.ProgressBar2.visible());
  // The value is still the sentinel half, so none of the four calls set the bar's range or value.
  EXPECT_EQ(w.ProgressBar2.value(), 0.5);
}

}  // namespace
}  // namespace fendral
