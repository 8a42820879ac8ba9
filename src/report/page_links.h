#pragma once
// What the by-cluster line of reports takes from the pages of a fragment read
// again from the source: the largest link pointer that stays within the
// fragment's page numbers, the page that carried it, and the file ids of the
// first and the last page examined.
#include <array>
#include <cstdint>
#include <vector>

#include "report/report_rows.h"

namespace fendral {

class Page32Reader;
class ReportRun;
struct ReadFaults;

inline constexpr int kReportPageBytes = 8192;

struct PageLinks {
  double MaxLinkPointer = 0;
  double MaxLinkOwner = 0;  // page id of the page whose pointer set MaxLinkPointer
  // File id (byte 36) of the fragment's first page and of the last page
  // examined. Nothing resets them between fragments: a fragment none of whose
  // pages is examined carries those of the one before.
  double HeadFileId = 0;
  double TailFileId = 0;
};

// Page p of the fragment First..Last with its header at `header` (37 bytes at
// least): examined when its header version is 1. The first page sets
// HeadFileId, every examined page TailFileId. A pointer, the previous page's
// and then the next page's, is taken when the page carries HeadFileId, its own
// page id lies within First..Last and MaxLinkPointer < pointer < 2 x MaxLastPage.
// Returns whether the page was examined.
bool examinePageLinks(const std::uint8_t* header, double p, double First, double Last, double MaxLastPage,
                      PageLinks& links);

// Reads the pages of fragments again, each page at its own place so that a
// read that fails or ends early shifts none after it.
class PageLinkReader {
 public:
  PageLinkReader(Page32Reader& source, ReadFaults& faults);

  // Pages First to First + pageCount - 1 of the fragment First..Last that
  // starts at sector Start (page First + k at Start + 16 k), after setting
  // MaxLinkPointer and MaxLinkOwner to 0. A page is examined when its first
  // sector, which holds the header, was read. Yields after every read and
  // every examined page; false when a yield stopped the report.
  bool read(ReportRun& run, const FragRowValues& row, double pageCount, double MaxLastPage, PageLinks& links);

 private:
  Page32Reader& source_;
  ReadFaults& faults_;
  std::vector<std::uint8_t> page_;
};

// The nine fields of a by-cluster row: First+O1, Last+O2, Start+O3, End+O4,
// MaxLinkPointer, MaxLinkOwner, serial, HeadFileId, TailFileId.
std::array<double, 9> linkRowFields(const FragRowValues& row, const PageLinks& links, double serial,
                                    const std::array<double, 4>& ColumnOffsets);

}  // namespace fendral
