#pragma once
// Model of one window control. The window state owns these; the Qt view only
// shows them and reports user edits back, so tests can drive everything here.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace fendral {

enum class ControlKind { Label, TextBox, Button, ComboBox, ProgressBar, ListView, Frame, Image, Timer, FileDialog };

// Position and size in twips (15 twips = 1 pixel at 96 dpi), from the top-left
// corner of the window's client area, also for controls inside a frame.
struct Twips {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class Control : public QObject {
  Q_OBJECT
 public:
  Control(QString name, ControlKind kind, QString text, Twips place, double fontPt,
          Control* frame = nullptr);

  const QString& name() const { return name_; }
  ControlKind kind() const { return kind_; }
  Twips place() const { return place_; }
  double fontPt() const { return fontPt_; }
  // The frame that clips this control; null for children of the window.
  Control* frame() const { return frame_; }

  // Text of a text box or combo edit field; caption of a label, button or frame.
  const QString& text() const { return text_; }
  void setText(const QString& text);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // Clicks on buttons and combo entries are routed here by the view or by code.
  void setClickHandler(std::function<void()> handler) { onClick_ = std::move(handler); }
  void click();
  // Gives the control the keyboard focus (the view moves it to the widget).
  void setFocus() { emit focusRequested(); }

 signals:
  void changed();
  void focusRequested();

 protected:
  void notify() { emit changed(); }

 private:
  QString name_;
  ControlKind kind_;
  QString text_;
  Twips place_;
  double fontPt_;
  Control* frame_;
  bool visible_ = true;
  bool enabled_ = true;
  std::function<void()> onClick_;
};

class TextBox : public Control {
 public:
  TextBox(QString name, QString text, Twips place, double fontPt, Control* frame = nullptr,
          bool multiLine = false)
      : Control(std::move(name), ControlKind::TextBox, std::move(text), place, fontPt, frame),
        multiLine_(multiLine) {}
  bool multiLine() const { return multiLine_; }

 private:
  bool multiLine_;
};

class ComboBox : public Control {
 public:
  ComboBox(QString name, QString text, Twips place, double fontPt, Control* frame = nullptr)
      : Control(std::move(name), ControlKind::ComboBox, std::move(text), place, fontPt, frame) {}
  const QStringList& items() const { return items_; }
  void addItem(const QString& item);
  // Selecting an entry puts it into the edit field and raises Click at once.
  void select(int index);

 private:
  QStringList items_;
};

class ProgressBar : public Control {
 public:
  ProgressBar(QString name, Twips place, Control* frame = nullptr)
      : Control(std::move(name), ControlKind::ProgressBar, QString(), place, 9, frame) {}
  double minimum() const { return min_; }
  double maximum() const { return max_; }
  double value() const { return value_; }
  void setMinimum(double v);
  void setMaximum(double v);
  void setValue(double v);

 private:
  double min_ = 0;
  double max_ = 100;
  double value_ = 0;
};

struct ListRow {
  QString text;
  QStringList subItems;
  bool checked = false;
  // Column k: 0 is the row's text, k >= 1 its sub-item k (empty when it has none).
  QString cell(int k) const;
  void setCell(int k, const QString& value);
};

class ListView : public Control {
 public:
  ListView(QString name, Twips place, double fontPt, Control* frame = nullptr)
      : Control(std::move(name), ControlKind::ListView, QString(), place, fontPt, frame) {}
  const QStringList& columns() const { return columns_; }
  void clearColumns();
  // Positions of columns and rows count from 1, as the toolkit does.
  void addColumn(int position, const QString& header);
  // Edits through the mutable rows() show in the view after the next notifying call.
  std::vector<ListRow>& rows() { return rows_; }
  const std::vector<ListRow>& rows() const { return rows_; }
  void clearRows();
  void addRow(ListRow row);
  void setChecked(int row, bool checked);
  // ColumnClick: the handler gets the clicked column's position.
  void setColumnClickHandler(std::function<void(int)> handler) { onColumnClick_ = std::move(handler); }
  void columnClick(int column);
  bool reportView() const { return reportView_; }
  void setReportView(bool on);
  int sortKey = 0;
  int sortOrder = 0;  // 0 ascending, 1 descending
  bool sorted = false;
  // Replaces every row at once, as a sort reorders them.
  void setRows(std::vector<ListRow> rows);

 private:
  QStringList columns_;
  std::vector<ListRow> rows_;
  bool reportView_ = false;
  std::function<void(int)> onColumnClick_;
};

// A timer fires once per interval while enabled; the view runs it with a QTimer,
// tests call tick() by hand.
class Timer : public Control {
 public:
  Timer(QString name, int intervalMs, Control* frame)
      : Control(std::move(name), ControlKind::Timer, QString(), Twips{}, 0, frame), intervalMs_(intervalMs) {}
  int intervalMs() const { return intervalMs_; }
  void setIntervalMs(int ms);
  void setTickHandler(std::function<void()> handler) { onTick_ = std::move(handler); }
  // The Timer event: runs the handler, unless the timer was disabled meanwhile.
  void tick();

 private:
  int intervalMs_;
  std::function<void()> onTick_;
};

class FileDialog : public Control {
 public:
  explicit FileDialog(QString name)
      : Control(std::move(name), ControlKind::FileDialog, QString(), Twips{}, 0, nullptr) {}
  QString filter;
  QString fileName;
  // Shows the open dialog and waits; the view installs the real dialog, tests a stand-in.
  std::function<void(FileDialog&)> showOpenHook;
  void showOpen() {
    if (showOpenHook) showOpenHook(*this);
  }
};

// The window caption: observable, because start-up rewrites it after the view shows it.
class Caption : public QObject {
  Q_OBJECT
 public:
  explicit Caption(QString text) : text_(std::move(text)) {}
  const QString& text() const { return text_; }
  void setText(const QString& text);

 signals:
  void changed();

 private:
  QString text_;
};

}  // namespace fendral
