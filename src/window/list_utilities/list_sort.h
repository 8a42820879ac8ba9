#pragma once
// The numeric sort of a list by one column, as a header click orders the
// fragment list: cells that hold a number are ordered by their whole number
// and show it afterwards; cells that hold no number are ordered after the
// numbers by their text and keep it.
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

#include "window/control.h"

namespace fendral {

struct SortCell {
  std::optional<double> number;  // the whole number of the cell; nothing when it holds no number
  QString text;                  // what the cell shows after the sort
};

// A cell as the sort sees it: a text that is a number as the whole number of
// its 14-digit zero padding (2.5 -> 3); any other text as it is.
SortCell sortCell(QStringView cell);

// Ascending order: numbers by value before texts that are no number, those
// among themselves by their text, case aside.
bool sortsBefore(const SortCell& a, const SortCell& b);

// The rows ordered by column k (0 their text, k >= 1 sub-item k), rows with
// equal cells in the order they had; every cell of column k that holds a
// number shows its whole number afterwards.
std::vector<ListRow> sortedByColumn(std::vector<ListRow> rows, int k, bool descending);

}  // namespace fendral
