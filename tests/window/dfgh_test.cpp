/*
 * Checks the state a freshly built dfgh window starts in. This includes the design texts of the
 * scan inputs and the width, title, scan caption and sector alignment that differ between
 * variants. It also covers which controls start hidden, disabled or out past the client area, how
 * controls nest in frames and stack in controls() order, and that Command7 unloads. Each test
 * constructs its own window, so no state carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "window/dfgh.h"
#include "window/window_texts.h"

namespace fendral {
namespace {

using Controls = std::initializer_list<const Control*>;

// All five variants, for the checks that must hold in each of them.
constexpr Variant kVariants[] = {Variant::Sector2026Wide, Variant::Sector2025, Variant::Cluster2026,
                                 Variant::Cluster2025, Variant::Sector2026};

TEST(DfghTest, ScanInputsStartWithTheirDesignTexts) {
  dfgh w(Variant::Sector2026Wide);
  EXPECT_EQ(w.Text11.text(), "00");
  EXPECT_EQ(w.Text34.text(), "10");
  EXPECT_EQ(w.Text56.text(), "-1");
  EXPECT_EQ(w.Text50.text(), "0");
  EXPECT_EQ(w.Text59.text(), "100");
  EXPECT_EQ(w.Text51.text(), "261353470");
  EXPECT_EQ(w.Text57.text(), "0");
  // Text7 starts as a blank and a CRLF, multi-line and hidden; the developer buttons later
  // overwrite it.
  EXPECT_EQ(w.Text7.text(), " \r\n");
  EXPECT_TRUE(w.Text7.multiLine());
  EXPECT_FALSE(w.Text7.visible());
}

TEST(DfghTest, VariantsDifferInWidthTitleScanCaptionAndSectorAlign) {
  const QString maker = windowTexts().makerWord;
  struct Case {
    Variant variant;
    int width;
    QString title;
    QString scanCaption;
    QString sectorAlign;
  };
  // The two Sector2026 variants share width and title, Cluster2025 alone aligns sectors to 8, and
  // Sector2025 alone has a different scan caption. The 2026 titles start with the maker word from
  // the window texts, the 2025 ones with a fixed word.
  const Case cases[] = {
      {Variant::Sector2026Wide, 10305, maker + "FENDRAL RECOVERY FOR SQLServer C 2026.4.2 60万碎片数据中心3", "按簇扫描", "0"},
      {Variant::Sector2025, 10755, "MorvathFENDRAL RECOVERY FOR SQLServer C 2025 3.28 60万碎片数据中心3", "按扇区扫描", "0"},
      {Variant::Cluster2026, 10410, maker + "FENDRAL RECOVERY FOR SQLServer d 2026.4.2 60万碎片数据中心3", "按簇扫描", "0"},
      {Variant::Cluster2025, 10620, "MorvathFENDRAL RECOVERY FOR SQLServer d 2025 3.28 60万碎片数据中心3", "按簇扫描", "8"},
      {Variant::Sector2026, 10305, maker + "FENDRAL RECOVERY FOR SQLServer C 2026.4.2 60万碎片数据中心3", "按簇扫描", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(variantName(c.variant).toStdString());
    dfgh w(c.variant);
    EXPECT_EQ(w.clientWidth, c.width);
    EXPECT_EQ(w.Label1.text(), c.title);
    EXPECT_EQ(w.Command800.text(), c.scanCaption);
    EXPECT_EQ(w.Text52.text(), c.sectorAlign);
    // Command6 keeps its caption in every variant.
    EXPECT_EQ(w.Command6.text(), "按簇扫描");
  }
}

TEST(DfghTest, ControlsFromLeft11880LieBeyondTheClientAreaInEveryVariant) {
  for (Variant v : kVariants) {
    dfgh w(v);
    int farControls = 0;
    for (const Control* c : w.controls()) {
      // Controls left of 11880 are skipped. Each one at or beyond it must also lie at or beyond
      // clientWidth, which is under 11880 in every case above.
      if (c->place().left < 11880) continue;
      ++farControls;
      EXPECT_GE(c->place().left, w.clientWidth) << c->name().toStdString();
    }
    // At least one far control must exist, so the loop cannot pass by finding nothing.
    EXPECT_GT(farControls, 0);
  }
}

TEST(DfghTest, OffScreenInputsAndButtonsStartVisibleAndEnabled) {
  dfgh w(Variant::Sector2026Wide);
  for (const char* name : {"Command8", "Command10", "Command11", "Command12", "Command13", "Command14", "Command15",
                              "Command16", "Command17", "ListView1", "Text27", "Text29", "Text33", "Text57"}) {
    const Control* c = w.control(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->visible() && c->enabled()) << name;
    EXPECT_GE(c->place().left, 11880) << name;
    // A null frame means the control is a child of the window itself.
    EXPECT_EQ(c->frame(), nullptr) << name;
  }
  EXPECT_EQ(w.Command14.text(), "保存碎片信息");
}

TEST(DfghTest, HiddenAndDisabledControlsStartSo) {
  dfgh w(Variant::Sector2026Wide);
  for (const Control* c : Controls{&w.Text10, &w.Text16, &w.Text61, &w.Text62, &w.aserty, &w.cmdStart,
                                   &w.Command100, &w.tu1, &w.Command4, &w.Command9, &w.Text7})
    EXPECT_FALSE(c->visible()) << c->name().toStdString();
  // tu1 is both hidden and disabled, while Command100 is hidden but enabled; the two timers are
  // disabled but keep a one-second interval.
  for (const Control* c : Controls{&w.Command18, &w.Command19, &w.tu1, &w.raw, &w.tu})
    EXPECT_FALSE(c->enabled()) << c->name().toStdString();
  EXPECT_TRUE(w.Command100.enabled());
  EXPECT_EQ(w.raw.intervalMs(), 1000);
  EXPECT_EQ(w.tu.intervalMs(), 1000);
}

TEST(DfghTest, FrameMembershipAndStackingAroundFrame1) {
  dfgh w(Variant::Sector2026Wide);
  EXPECT_EQ(w.Command6.frame(), &w.Frame1);
  EXPECT_EQ(w.Command100.frame(), &w.Frame1);
  EXPECT_EQ(w.Image2.frame(), &w.Frame2);
  EXPECT_EQ(w.Text7.frame(), &w.Frame2);
  // Text52 and Label5 are children of the window over Frame1: Text52 above it, Label5 under it.
  EXPECT_EQ(w.Text52.frame(), nullptr);
  EXPECT_EQ(w.Label5.frame(), nullptr);
  const auto& all = w.controls();
  // A control's index in controls(); a control missing from the list would get all.size().
  const auto at = [&](const Control& c) { return std::find(all.begin(), all.end(), &c) - all.begin(); };
  EXPECT_LT(at(w.Label5), at(w.Frame1));
  EXPECT_GT(at(w.Text52), at(w.Frame1));
  // A frame comes before the controls inside it.
  for (const Control* c : all) {
    if (!c->frame()) continue;
    EXPECT_LT(at(*c->frame()), at(*c)) << c->name().toStdString();
  }
}

TEST(DfghTest, Command7ClickUnloadsTheWindow) {
  dfgh w(Variant::Sector2026Wide);
  int unloads = 0;
  // The hook stands in for the unload, so the count shows it ran exactly once.
  w.unloadHook = [&] { ++unloads; };
  w.Command7.click();
  EXPECT_EQ(unloads, 1);
  EXPECT_TRUE(w.closing);
}

}  // namespace
}  // namespace fendral
