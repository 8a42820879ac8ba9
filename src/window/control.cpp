/*
 * Each setter stores its value and signals changed so a view can follow; text, visibility, enabled
 * state, bar value and timer interval stay silent when the value is unchanged, while the range,
 * item, column and row setters always signal. Click, tick and column click only forward to a
 * handler that was installed.
 */
#include "window/control.h"

#include <algorithm>

namespace fendral {

Control::Control(QString name, ControlKind kind, QString text, Twips place, double fontPt, Control* frame)
    : name_(std::move(name)), kind_(kind), text_(std::move(text)), place_(place), fontPt_(fontPt), frame_(frame) {}

void Control::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  notify();
}

void Control::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  notify();
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  notify();
}

void Control::click() {
  if (onClick_) onClick_();
}

void ComboBox::addItem(const QString& item) {
  items_.append(item);
  notify();
}

// An index outside the items changes nothing; select(1) over items A and B puts B in the field and
// runs Click even when B was already there.
void ComboBox::select(int index) {
  if (index < 0 || index >= items_.size()) return;
  setText(items_[index]);
  click();
}

void ProgressBar::setMinimum(double v) {
  min_ = v;
  notify();
}

void ProgressBar::setMaximum(double v) {
  max_ = v;
  notify();
}

void ProgressBar::setValue(double v) {
  if (value_ == v) return;
  value_ = v;
  notify();
}

QString ListRow::cell(int k) const {
  if (k == 0) return text;
  // Sub-item k sits at k - 1: with two sub-items, cell(3) is empty.
  return k > 0 && k <= subItems.size() ? subItems[k - 1] : QString();
}

void ListRow::setCell(int k, const QString& value) {
  if (k == 0) {
    text = value;
    return;
  }
  // setCell(3, v) on a row without sub-items adds two blanks before v; nothing is signalled, as a
  // row is not a control.
  if (k < 0) return;
  while (subItems.size() < k) subItems.append(QString());
  subItems[k - 1] = value;
}

void ListView::clearColumns() {
  columns_.clear();
  notify();
}

void ListView::addColumn(int position, const QString& header) {
  // Clamped: with two columns, position 0 inserts first and 5 appends.
  const int at = std::clamp(position - 1, 0, static_cast<int>(columns_.size()));
  columns_.insert(at, header);
  notify();
}

void ListView::clearRows() {
  rows_.clear();
  notify();
}

void ListView::addRow(ListRow row) {
  rows_.push_back(std::move(row));
  notify();
}

void ListView::setChecked(int row, bool checked) {
  if (row < 1 || row > static_cast<int>(rows_.size()) || rows_[row - 1].checked == checked) return;
  rows_[row - 1].checked = checked;
  notify();
}

void ListView::columnClick(int column) {
  if (onColumnClick_) onColumnClick_(column);
}

void ListView::setReportView(bool on) {
  reportView_ = on;
  notify();
}

void ListView::setRows(std::vector<ListRow> rows) {
  rows_ = std::move(rows);
  notify();
}

void Timer::setIntervalMs(int ms) {
  if (intervalMs_ == ms) return;
  intervalMs_ = ms;
  notify();
}

void Timer::tick() {
  if (enabled() && onTick_) onTick_();
}

void Caption::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  emit changed();
}

}  // namespace fendral
