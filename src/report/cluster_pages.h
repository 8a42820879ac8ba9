#pragma once
// What the reports of the by-cluster line take from the pages of a fragment
// read again from the source: its largest link pointer within the fragment and
// the page that carried it, and the file ids of its first and last pages.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "report/report_rows.h"

namespace fendral {

class Page32Reader;
class ReportRun;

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
// delivered (a short read is not examined). Pages whose header version is not
// 1 are not examined either. A link pointer (previous page, then next page) is
// taken when the page carries the head file id, its page id lies within
// First..Last, and MaxLinkPointer < pointer < 2 x MaxLastPage. Returns whether
// the page was examined.
bool examineFragmentPage(std::span<const std::uint8_t> page, double p, double First, double Last, double MaxLastPage,
                         FragmentPages& pages);
// The same, but a one-page fragment gives nothing: its page is not examined.
bool examineClusterPage(std::span<const std::uint8_t> page, double p, double First, double Last, double MaxLastPage,
                        FragmentPages& pages);

// Reads the pages of fragments again, each page at its own place so that a
// read that fails or ends early shifts none after it, and examines them.
class FragmentPageReader {
 public:
  using Examine = bool (*)(std::span<const std::uint8_t> page, double p, double First, double Last, double MaxLastPage,
                           FragmentPages& pages);
  FragmentPageReader(Page32Reader& source, Examine examine);

  // Pages First to First + pageCount - 1 of the fragment First..Last that
  // starts at sector Start (page First + k at Start + 16 k), into pages, which
  // starts empty. Yields after every read and every examined page; false when
  // a yield stopped the report.
  bool read(ReportRun& run, const FragRowValues& row, double pageCount, double MaxLastPage, FragmentPages& pages);

 private:
  Page32Reader& source_;
  Examine examine_;
  std::vector<std::uint8_t> page_;
};

// The nine fields of a by-cluster row: First+O1, Last+O2, Start+O3, End+O4,
// MaxLinkPointer, MaxLinkOwner, serial, HeadFileId, TailFileId.
std::array<double, 9> clusterRowFields(const FragRowValues& row, const FragmentPages& pages, double serial,
                                       const std::array<double, 4>& ColumnOffsets);

}  // namespace fendral
