#include "window/list_utilities/list_utilities.h"

#include <QDir>

#include "report/report_core.h"
#include "sources/stored_text.h"
#include "window/dfgh.h"
#include "window/list_utilities/list_sort.h"
#include "window/list_utilities/saved_rows.h"
#include "window/road_guard.h"

namespace fendral {

namespace {

// The header click sorts by the first ten columns only.
constexpr int kLastSortedColumn = 9;
constexpr int kDescending = 1;

const QString kBlankFile = QStringLiteral("d:\\1.txt");
const QString kRowsFile = QStringLiteral("d:\\11.txt");

}  // namespace

ListUtilities::ListUtilities(dfgh& w) : w_(w) {}

void ListUtilities::ListView1_ColumnClick(int column) {
  ListView& list = w_.ListView1;
  const int k = column - 1;
  if (k < 0) return;
  list.sortKey = k;
  if (k > kLastSortedColumn) return;
  list.sortOrder = list.sortOrder == kDescending ? 0 : kDescending;
  list.sorted = true;
  list.setRows(sortedByColumn(list.rows(), k, list.sortOrder == kDescending));
}

bool ListUtilities::AutoSizeColumnHeaders(const ListView& list) {
  if (list.columns().isEmpty()) return true;
  return w_.fitColumnsToHeaders && w_.fitColumnsToHeaders(list);
}

void ListUtilities::Command9_Click() {
  w_.aserty.setFocus();
  std::vector<ListRow> rows = w_.aserty.rows();
  for (ListRow& row : rows) row.checked = false;
  w_.aserty.setRows(std::move(rows));
}

void ListUtilities::Command10_Click() {
  w_.aserty.setFocus();
  std::vector<ListRow> rows = w_.aserty.rows();
  for (ListRow& row : rows) row.checked = !row.checked;
  w_.aserty.setRows(std::move(rows));
}

void ListUtilities::Command14_Click() {
  if (saving_) return;
  RoadGuard guard(saving_);
  QString text;
  // The row count is read at every row: a scan may empty the list during a yield.
  for (std::size_t i = 0; i < w_.ListView1.rows().size(); ++i) {
    const ListRow& row = w_.ListView1.rows()[i];
    if (row.checked) text += savedRowLine(row);
    w_.Yield();
    if (w_.closing) return;  // nothing half-gathered is saved
  }
  Cp936Text blank;
  blank.print(QString());
  Cp936Text rows;
  rows.print(text);
  // Both files or neither: an earlier pair stays whole when one cannot be written.
  const std::vector<ReportFile> files{reportFile(kBlankFile, blank.bytes()), reportFile(kRowsFile, rows.bytes())};
  const auto fault = writeReportFiles(files, *w_.fileOps);
  if (!fault || !w_.showMessage) return;
  const QString message = QStringLiteral("碎片信息没有保存，两个文件都没有写入，同名的旧文件保持原样：%1\n%2");
  w_.showMessage(QStringLiteral("fendral"), message.arg(QDir::toNativeSeparators(fault->path), fault->reason));
}

void ListUtilities::Command4_Click() {
  // Deciphered and joined, then dropped: the button has no effect.
  static constexpr StoredText kPiece1{u"技术支持", 0x3C, 0x51};
  static constexpr StoredText kPiece2{u" support", 0x17, 0x62};
  static constexpr StoredText kPiece3{u"@example", 0x5E, 0x08};
  static constexpr StoredText kPiece4{u".com", 0x29, 0x33};
  [[maybe_unused]] const QString joined = kPiece1.plain() + kPiece2.plain() + kPiece3.plain() + kPiece4.plain();
}

}  // namespace fendral
