#include "window/list_utilities/list_sort.h"

#include <algorithm>
#include <numeric>

#include "sources/number_texts.h"

namespace fendral {

SortCell sortCell(QStringView cell) {
  if (!strictNumber(cell)) return {std::nullopt, cell.toString()};
  const double whole = leadingNumber(zeroPadded14(cell));
  return {whole, decimalText(whole)};
}

bool sortsBefore(const SortCell& a, const SortCell& b) {
  // Compared as numbers, not as padded texts: a padded text puts -5 before -10
  // and a number of 15 digits before one of 14.
  if (a.number && b.number) return *a.number < *b.number;
  if (a.number.has_value() != b.number.has_value()) return a.number.has_value();
  return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
}

std::vector<ListRow> sortedByColumn(std::vector<ListRow> rows, int k, bool descending) {
  std::vector<SortCell> cells;
  cells.reserve(rows.size());
  for (const ListRow& row : rows) cells.push_back(sortCell(row.cell(k)));
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return descending ? sortsBefore(cells[b], cells[a]) : sortsBefore(cells[a], cells[b]);
  });
  std::vector<ListRow> sorted;
  sorted.reserve(rows.size());
  for (std::size_t i : order) {
    sorted.push_back(std::move(rows[i]));
    // A cell that holds no number keeps its text (not "0"): the sort loses nothing.
    if (cells[i].number) sorted.back().setCell(k, cells[i].text);
  }
  return sorted;
}

}  // namespace fendral
