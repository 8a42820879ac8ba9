/*
 * Creates a control's widget by kind, then applies what all kinds share: object name, window font,
 * geometry in pixels relative to the parent's origin, and bindings of visibility, enabled state
 * and focus requests to the model.
 */
#include "window/qt/widget_factory.h"

#include <QWidget>

#include "window/control.h"
#include "window/qt/control_widgets.h"
#include "window/qt/pixels.h"
#include "window/qt/window_font.h"

namespace fendral {

namespace {

QWidget* makeOfKind(Control& c, QWidget* parent, HandlerStack& handlers) {
  switch (c.kind()) {
    case ControlKind::Label: return makeLabel(c, parent);
    case ControlKind::TextBox: return makeTextBox(static_cast<TextBox&>(c), parent);
    case ControlKind::Button: return makeButton(c, parent, handlers);
    case ControlKind::ComboBox: return makeComboBox(static_cast<ComboBox&>(c), parent, handlers);
    case ControlKind::ProgressBar: return makeProgressBar(static_cast<ProgressBar&>(c), parent);
    case ControlKind::ListView: return makeListView(static_cast<ListView&>(c), parent, handlers);
    case ControlKind::Frame: return makeFrame(c, parent);
    case ControlKind::Image: return makeImage(c, parent);
    case ControlKind::Timer:
    // Timers and the file dialog are run by MainWindow and its hooks, not drawn.
    case ControlKind::FileDialog: break;
  }
  return nullptr;
}

}  // namespace

QWidget* makeControlWidget(Control& c, QWidget* parent, int originLeft, int originTop, HandlerStack& handlers) {
  QWidget* w = makeOfKind(c, parent, handlers);
  if (!w) return nullptr;
  w->setObjectName(c.name());
  // The font before the size: a label fits its text to both (makeLabel).
  w->setFont(windowFont(c.fontPt()));
  const Twips at = c.place();
  // For a control at left 1500 twips inside a frame at 300, the widget sits at (1500 - 300 + 7) /
  // 15 = 80 pixels.
  w->setGeometry(pixelsOf(at.left - originLeft), pixelsOf(at.top - originTop), pixelsOf(at.width),
                 pixelsOf(at.height));
  auto sync = [w, &c] {
    // isHidden equal to visible means the two disagree; only then is the widget shown or hidden.
    if (w->isHidden() == c.visible()) w->setVisible(c.visible());
    if (w->isEnabled() != c.enabled()) w->setEnabled(c.enabled());
  };
  QObject::connect(&c, &Control::changed, w, sync);
  QObject::connect(&c, &Control::focusRequested, w, [w] { w->setFocus(); });
  sync();
  return w;
}

}  // namespace fendral
