// Labels, buttons, frames, the image and progress bars: widgets that show the
// model and report at most a click.
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "window/control.h"
#include "window/qt/control_widgets.h"
#include "window/qt/handler_stack.h"
#include "window/qt/usage_notes_picture.h"
#include "window/qt/window_font.h"

namespace fendral {

namespace {

// A progress bar has an int range; the model's floating-point range maps onto this many steps.
constexpr int kProgressSteps = 10000;

int progressStep(const ProgressBar& c) {
  const double span = c.maximum() - c.minimum();
  if (!(span > 0)) return 0;
  const double fraction = std::clamp((c.value() - c.minimum()) / span, 0.0, 1.0);
  return static_cast<int>(std::lround(fraction * kProgressSteps));
}

// A label shows its whole text: a text that does not fit the label in the
// control's font is drawn smaller, in the largest size that fits.
class FittingLabel : public QLabel {
 public:
  FittingLabel(double fontPt, QWidget* parent) : QLabel(parent), fontPt_(fontPt) {}
  void showText(const QString& text) {
    setText(text);
    fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit();
  }

 private:
  void fit() { setFont(fittedFont(windowFont(fontPt_), contentsRect().size(), text())); }

  double fontPt_;
};

template <typename W, typename Sync>
W* bound(Control& c, W* w, Sync sync) {
  QObject::connect(&c, &Control::changed, w, [w, &c, sync] { sync(w, c); });
  sync(w, c);
  return w;
}

}  // namespace

QWidget* makeLabel(Control& c, QWidget* parent) {
  auto* label = new FittingLabel(c.fontPt(), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  return bound(c, label, [](FittingLabel* w, const Control& m) { w->showText(m.text()); });
}

QWidget* makeButton(Control& c, QWidget* parent, HandlerStack& handlers) {
  auto* button = new QPushButton(parent);
  QObject::connect(button, &QPushButton::clicked, &c, [&c, &handlers] { handlers.run([&c] { c.click(); }); });
  return bound(c, button, [](QPushButton* w, const Control& m) { w->setText(m.text()); });
}

QWidget* makeFrame(Control& c, QWidget* parent) {
  auto* frame = new QGroupBox(parent);
  // Opaque, so that what lies under the frame stays covered.
  frame->setAutoFillBackground(true);
  return bound(c, frame, [](QGroupBox* w, const Control& m) { w->setTitle(m.text()); });
}

QWidget* makeImage(Control&, QWidget* parent) {
  // The window has one image, the usage notes.
  auto* image = new QLabel(parent);
  image->setPixmap(QPixmap::fromImage(usageNotesPicture()));
  image->setScaledContents(true);
  return image;
}

QWidget* makeProgressBar(ProgressBar& c, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, kProgressSteps);
  bar->setTextVisible(false);
  return bound(c, bar, [&c](QProgressBar* w, const Control&) {
    // QProgressBar repaints at once on a visible change; the scans set the value
    // from inside their loops, so leave the painting to the next run of the loop.
    w->setUpdatesEnabled(false);
    w->setValue(progressStep(c));
    w->setUpdatesEnabled(true);
  });
}

}  // namespace fendral
