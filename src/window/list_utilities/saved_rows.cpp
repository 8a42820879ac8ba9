/*
 * Formats one checked fragment-list row as a blank-separated line ending in CR LF for the save
 * file.
 */
#include "window/list_utilities/saved_rows.h"

namespace fendral {

QString savedRowLine(const ListRow& row) {
  const QChar blank = QLatin1Char(' ');
  return row.text + blank + row.cell(1) + blank + row.cell(2) + blank + row.cell(3) + QStringLiteral("\r\n");
}

}  // namespace fendral
