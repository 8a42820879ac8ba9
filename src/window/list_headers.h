#pragma once
#include "window/control.h"

namespace fendral {

// Empties a list view and gives it, in report view, the four headers of the
// fragment and run lists: "id1 ", "id2 ", "开始扇区 " and " 结束扇区 ".
void setFragmentListHeaders(ListView& list);

}  // namespace fendral
