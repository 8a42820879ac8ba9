#pragma once
// The small procedures beside the two list views: the numeric sort of the
// fragment list by a clicked column, the column widths, the check marks of the
// run list and the save files of the fragment list's checked rows.
#include "window/control.h"

namespace fendral {

class dfgh;

class ListUtilities {
 public:
  explicit ListUtilities(dfgh& w);

  // column: the clicked header's position, from 1.
  void ListView1_ColumnClick(int column);
  // Each column as wide as its header; false when the view could not do it.
  bool AutoSizeColumnHeaders(const ListView& list);
  void Command9_Click();
  void Command10_Click();
  void Command14_Click();
  void Command4_Click();

 private:
  dfgh& w_;
  // Command14_Click yields per row; a second press meanwhile does nothing.
  bool saving_ = false;
};

}  // namespace fendral
