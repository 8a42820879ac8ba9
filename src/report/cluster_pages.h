#pragma once
// What the by-cluster report takes from the pages of one kept fragment, read
// again from the source: its largest link pointer within the fragment and the
// page that carried it, and the file ids of its first and last pages.
#include <cstdint>
#include <span>

namespace fendral {

struct FragmentPages {
  double MaxLinkPointer = 0;
  double MaxLinkOwner = 0;  // page id of the page whose pointer set MaxLinkPointer
  // File id (byte 36) of the fragment's first page and of the last page that
  // was examined; 0 while no such page was.
  double HeadFileId = 0;
  double TailFileId = 0;
};

inline constexpr int kClusterPageBytes = 8192;

// Page p of the fragment First..Last, as read: `page` holds the bytes the read
// delivered (a short read is not examined). Pages of a one-page fragment and
// pages whose header version is not 1 are not examined either. A link pointer
// (previous page, then next page) is taken when the page carries the head file
// id, its page id lies within First..Last, and MaxLinkPointer < pointer <
// 2 x MaxLastPage. Returns whether the page was examined.
bool examineClusterPage(std::span<const std::uint8_t> page, double p, double First, double Last,
                        double MaxLastPage, FragmentPages& pages);

}  // namespace fendral
