#pragma once
// The widget of each kind of model control, bound both ways to it: a model change
// redraws the widget, a user's edit or click goes to the model. Place, font,
// visibility and enabled are bound for every kind by the widget factory.
class QWidget;

namespace fendral {

class ComboBox;
class Control;
class HandlerStack;
class ListView;
class ProgressBar;
class TextBox;

QWidget* makeLabel(Control& c, QWidget* parent);
QWidget* makeButton(Control& c, QWidget* parent, HandlerStack& handlers);
QWidget* makeFrame(Control& c, QWidget* parent);
QWidget* makeImage(Control& c, QWidget* parent);
QWidget* makeProgressBar(ProgressBar& c, QWidget* parent);
QWidget* makeTextBox(TextBox& c, QWidget* parent);
QWidget* makeComboBox(ComboBox& c, QWidget* parent, HandlerStack& handlers);
QWidget* makeListView(ListView& c, QWidget* parent, HandlerStack& handlers);
// Sets each column of a list view's widget as wide as its header text.
bool fitColumnsToHeaders(QWidget* list, const ListView& c);

}  // namespace fendral
