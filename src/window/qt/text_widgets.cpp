// Text boxes and the combo box: the user types into them, which sets the model's
// text and runs nothing; the model's text is shown back without echo.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

#include "window/control.h"
#include "window/qt/control_widgets.h"
#include "window/qt/handler_stack.h"

namespace fendral {

namespace {

class ReturnEater : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

QWidget* makeLineEdit(TextBox& c, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // textEdited comes from the user only, so showing the model's text echoes nothing.
  QObject::connect(edit, &QLineEdit::textEdited, &c, [&c](const QString& text) { c.setText(text); });
  auto sync = [edit, &c] {
    if (edit->text() != c.text()) edit->setText(c.text());
  };
  QObject::connect(&c, &Control::changed, edit, sync);
  sync();
  return edit;
}

// A multi-line box holds CR LF line ends in the model and shows plain line feeds.
QWidget* makeMultiLineEdit(TextBox& c, QWidget* parent) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setTabChangesFocus(true);
  auto showing = std::make_shared<bool>(false);
  QObject::connect(edit, &QPlainTextEdit::textChanged, &c, [edit, &c, showing] {
    if (*showing) return;
    QString text = edit->toPlainText();
    c.setText(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  });
  auto sync = [edit, &c, showing] {
    QString shown = c.text();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (edit->toPlainText() == shown) return;
    *showing = true;
    edit->setPlainText(shown);
    *showing = false;
  };
  QObject::connect(&c, &Control::changed, edit, sync);
  sync();
  return edit;
}

}  // namespace

QWidget* makeTextBox(TextBox& c, QWidget* parent) {
  return c.multiLine() ? makeMultiLineEdit(c, parent) : makeLineEdit(c, parent);
}

QWidget* makeComboBox(ComboBox& c, QWidget* parent, HandlerStack& handlers) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  // Typing runs nothing: Return in the edit field must neither add an entry nor
  // choose the one it matches, and no completer may choose one either.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->lineEdit()->installEventFilter(new ReturnEater(combo));
  QObject::connect(combo, &QComboBox::activated, &c,
                   [&c, &handlers](int index) { handlers.run([&c, index] { c.select(index); }); });
  QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, &c, [&c](const QString& text) { c.setText(text); });
  auto sync = [combo, &c] {
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown.append(combo->itemText(i));
    if (shown != c.items()) {
      combo->clear();
      combo->addItems(c.items());
    }
    // Filling the list puts its first entry into the edit field; the model's text wins.
    if (combo->currentText() != c.text()) combo->setEditText(c.text());
  };
  QObject::connect(&c, &Control::changed, combo, sync);
  sync();
  return combo;
}

}  // namespace fendral
