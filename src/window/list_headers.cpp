/*
 * Resets a list view to report view with the four fragment-list headers, clearing its rows and
 * columns first.
 */
#include "window/list_headers.h"

namespace fendral {

void setFragmentListHeaders(ListView& list) {
  list.clearRows();
  list.setReportView(true);
  list.clearColumns();
  list.addColumn(1, QStringLiteral("id1 "));
  list.addColumn(2, QStringLiteral("id2 "));
  list.addColumn(3, QStringLiteral("开始扇区 "));
  list.addColumn(4, QStringLiteral(" 结束扇区 "));
}

}  // namespace fendral
