#pragma once
// Makes the widget of one model control, at its place and in its font, with
// visibility, enabled and focus bound to the model.
class QWidget;

namespace fendral {

class Control;
class HandlerStack;

// originLeft and originTop: the parent's place in twips (a frame's, or 0 for the window).
// Controls that draw nothing (timers, the file dialog) get no widget: null.
QWidget* makeControlWidget(Control& c, QWidget* parent, int originLeft, int originTop, HandlerStack& handlers);

}  // namespace fendral
