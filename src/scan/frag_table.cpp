#include "scan/frag_table.h"

#include <new>

namespace fendral {

TableColumn::TableColumn(std::size_t rows) : data_(static_cast<double*>(std::calloc(rows, sizeof(double)))) {
  if (!data_) throw std::bad_alloc();
}

}  // namespace fendral
