// The window at its design size: places, frames, stacking, fonts and tab order.
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include <map>
#include <vector>

#include "window/qt/view_fixture.h"
#include "window/qt/window_font.h"
#include "window/window_report_host.h"

namespace fendral {
namespace {

using LayoutTest = ViewTest;

TEST(LayoutVariantsTest, ClientAreaIsTheVariantsWidthBy10455Twips) {
  // Every height is 697 pixels, 10455 twips at 15 twips per pixel. Only the width differs by
  // variant.
  const std::pair<Variant, QSize> cases[] = {
      {Variant::Sector2026Wide, {687, 697}}, {Variant::Sector2025, {717, 697}}, {Variant::Cluster2026, {694, 697}},
      {Variant::Cluster2025, {708, 697}},    {Variant::Sector2026, {687, 697}},
  };
  for (const auto& [variant, size] : cases) {
    dfgh state(variant);
    MainWindow window(state);
    EXPECT_EQ(window.size(), size) << variantName(variant).toStdString();
    // Every control from left 11880 on lies beyond the right edge.
    for (const Control* c : state.controls())
      if (QWidget* w = window.widgetOf(*c); w && c->place().left >= 11880) {
        EXPECT_EQ(w->parentWidget(), &window) << c->name().toStdString();
        EXPECT_GE(w->x(), window.width()) << c->name().toStdString();
      }
  }
}

TEST_F(LayoutTest, ControlsSitAtTheirTwipsFromTheClientAreaAlsoInsideFrames) {
  QWidget* frame1 = widget(state.Frame1);
  // Command3's geometry is relative to Frame1, its parent. Text52 is a child of the window even
  // though it lies over the frame.
  EXPECT_EQ(frame1->geometry(), QRect(8, 104, 561, 321));
  EXPECT_EQ(widget(state.Command3)->parentWidget(), frame1);
  EXPECT_EQ(widget(state.Command3)->geometry(), QRect(160, 32, 185, 33));
  EXPECT_EQ(widget(state.Text52)->parentWidget(), window.get());
  EXPECT_EQ(widget(state.Text52)->geometry(), QRect(496, 288, 33, 25));
  EXPECT_EQ(widget(state.Text7)->parentWidget(), widget(state.Frame2));
  EXPECT_EQ(widget(state.Label1)->geometry(), QRect(8, 8, 681, 25));
}

TEST_F(LayoutTest, Frame1ClipsCommand6ToASliverAndCommand100Away) {
  QWidget* frame1 = widget(state.Frame1);
  const QRect inside(QPoint(0, 0), frame1->size());
  // Command6 overlaps the frame's inside by a 1 by 9 pixel sliver only.
  EXPECT_EQ(inside.intersected(widget(state.Command6)->geometry()).size(), QSize(1, 9));
  state.Command100.setVisible(true);
  EXPECT_TRUE(widget(state.Command100)->isVisible());
  // Command100 shows as visible, yet no part of it lies inside the frame.
  EXPECT_TRUE(inside.intersected(widget(state.Command100)->geometry()).isEmpty());
}

TEST_F(LayoutTest, Text52IsDrawnOverFrame1AndLabel5IsCovered) {
  QWidget* text52 = widget(state.Text52);
  // childAt returns the widget drawn on top, so Text52 at its own centre is over Frame1.
  EXPECT_EQ(window->childAt(text52->geometry().center()), text52);
  EXPECT_TRUE(text52->isEnabled());

  QWidget* label5 = widget(state.Label5);
  EXPECT_TRUE(label5->isVisible());
  for (QPoint p : {label5->geometry().topLeft() + QPoint(2, 2), label5->geometry().center()})
    EXPECT_NE(window->childAt(p), label5);
  const QObjectList& stack = window->children();
  // An earlier place among the window's children is lower in the stacking. Label5 comes before
  // Frame1, so it is covered at both points tested.
  EXPECT_LT(stack.indexOf(label5), stack.indexOf(widget(state.Frame1)));
}

TEST_F(LayoutTest, HiddenControlsAreHiddenAndTheRestShown) {
  for (const Control* c : state.controls()) {
    QWidget* w = window->widgetOf(*c);
    if (!w) continue;
    // Each widget's visibility matches its control's. Controls without a widget are skipped.
    EXPECT_EQ(w->isVisible(), c->visible()) << c->name().toStdString();
  }
  EXPECT_FALSE(widget(state.Text7)->isVisible());
  EXPECT_FALSE(widget(state.Command18)->isEnabled());
}

TEST_F(LayoutTest, TabOrderIsTheModelOrderIncludingControlsOutOfView) {
  std::map<const QWidget*, const Control*> controlOf;
  std::vector<const Control*> expected;
  for (const Control* c : state.controls())
    if (QWidget* w = window->widgetOf(*c); w && (w->focusPolicy() & Qt::TabFocus)) {
      controlOf[w] = c;
      expected.push_back(c);
    }
  std::vector<const Control*> chain;
  // The walk starts after the window and stops when the chain returns to it. Widgets that are not
  // controls are skipped.
  for (QWidget* w = window->nextInFocusChain(); w != window.get(); w = w->nextInFocusChain())
    if (auto it = controlOf.find(w); it != controlOf.end()) chain.push_back(it->second);
  EXPECT_EQ(chain, expected);

  // The keyboard reaches the off-screen boxes and buttons the mouse cannot.
  for (const Control* c : std::initializer_list<const Control*>{&state.Text27, &state.Text57, &state.Command8,
                                                               &state.Command17, &state.ListView1}) {
    QWidget* w = widget(*c);
    EXPECT_TRUE(controlOf.count(w)) << c->name().toStdString();
    EXPECT_TRUE(w->isVisible() && w->isEnabled()) << c->name().toStdString();
  }
}

TEST_F(LayoutTest, TabFromTheLastInputInViewMovesOutOfView) {
  // The window is made active so that setFocus takes effect and focusWidget can be checked.
  QApplication::setActiveWindow(window.get());
  widget(state.Text59)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), widget(state.Text59));
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(widget(state.Text59), &tab);
  // Text10 and Text16 are hidden; Text27 is the next one the keyboard can reach.
  EXPECT_EQ(QApplication::focusWidget(), widget(state.Text27));
}

TEST_F(LayoutTest, ChineseTextsHaveGlyphsInTheirSizes) {
  for (QChar ch : QStringLiteral("扫描进度按簇退出"))
    EXPECT_TRUE(QFontMetrics(windowFont(10.5)).inFont(ch)) << "no glyph for a Chinese character";
  // At 96 pixels per inch a point is 4/3 pixel: 15 pt gives 20, 14.25 pt gives 19.
  EXPECT_EQ(widget(state.Label2_0)->font().pixelSize(), 20);     // 15 pt
  EXPECT_EQ(widget(state.Command7)->font().pixelSize(), 21);     // 15.75 pt
  EXPECT_EQ(widget(state.Command800)->font().pixelSize(), 19);   // 14.25 pt
  EXPECT_EQ(widget(state.Text3)->font().pixelSize(), 16);        // 12 pt
}

// The progress bars are drawn over Label3 and Label4. A text longer than the
// room left of its bar is drawn smaller, so that it shows whole on one line; a
// text that fits keeps the control's size, as every label's text at start does.
TEST_F(LayoutTest, ProgressLabelsShowTheirWholeTextLeftOfTheBars) {
  for (const Control* c : state.controls())
    if (c->kind() == ControlKind::Label) {
      // At start every label's font matches its control's point size, before any text is shrunk.
      EXPECT_EQ(widget(*c)->font().pixelSize(), windowFont(c->fontPt()).pixelSize()) << c->name().toStdString();
    }

  const auto expectWhole = [&](const Control& label, const Control& bar) {
    auto* shown = widget<QLabel>(label);
    SCOPED_TRACE(shown->text().toStdString());
    // The text's right edge must not pass the bar's left edge.
    EXPECT_LE(shown->x() + QFontMetrics(shown->font()).horizontalAdvance(shown->text()), widget(bar)->x());
    // heightForWidth at the label's width is no taller than the label, so the text takes a single
    // line.
    EXPECT_LE(shown->heightForWidth(shown->width()), shown->height());  // one line: nothing cut off below
  };
  // endReport with FilesNotWritten sets both labels' texts, which are longer than their room.
  endReport(state, ReportResult{ReportEnd::FilesNotWritten}, 0);
  ASSERT_EQ(state.Label3.text(), "扫描分析报告没有写入");
  ASSERT_EQ(state.Label4.text(), "碎片分析报告没有写入");
  expectWhole(state.Label3, state.ProgressBar1);
  expectWhole(state.Label4, state.ProgressBar2);
  // The long text is drawn below the 16-pixel size of 12 pt.
  EXPECT_LT(widget(state.Label3)->font().pixelSize(), 16);

  state.Label3.setText(QStringLiteral("扫描分析完成100%"));  // the by-cluster road's end
  expectWhole(state.Label3, state.ProgressBar1);
  state.Label3.setText(QStringLiteral("扫描进度："));
  expectWhole(state.Label3, state.ProgressBar1);
  // A text that fits returns the label to its control's 16 pixels.
  EXPECT_EQ(widget(state.Label3)->font().pixelSize(), 16);  // 12 pt
}

TEST_F(LayoutTest, Image2ShowsTheUsageNotesAtTheirSize) {
  auto* image = widget<QLabel>(state.Image2);
  ASSERT_NE(image, nullptr);
  // The pixmap and the label are the same size, so the notes are neither scaled nor cut.
  EXPECT_EQ(image->pixmap().size(), QSize(479, 218));
  EXPECT_EQ(image->size(), QSize(479, 218));
  // Drawn, not blank: some dark text pixels.
  const QImage picture = image->pixmap().toImage();
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 96;
  EXPECT_GT(dark, 500);
}

}  // namespace
}  // namespace fendral
