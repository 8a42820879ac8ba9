/*
 * Re-reads the pages of a fragment, examines them and builds the nine fields of a by-cluster row.
 * FragmentPageReader::read clears the FragmentPages it is given and reads each page at its own
 * sector. It hands the bytes each read delivered to the examine function fixed at construction,
 * and that function updates the head and tail file ids and the largest link pointer in the same
 * FragmentPages. clusterRowFields then joins those results with the row's offset position values
 * and its serial.
 */
#include "report/cluster_pages.h"

#include <QString>

#include "report/page32_reader.h"
#include "report/report_core.h"
#include "scan/page_checksum.h"
#include "scan/page_header.h"

namespace fendral {

bool examineFragmentPage(std::span<const std::uint8_t> page, double p, double First, double Last, double MaxLastPage,
                         FragmentPages& f) {
  if (page.size() < kClusterPageBytes) return false;
  const std::uint8_t* bytes = page.data();
  if (headerVersion(bytes) != 1) return false;
  const double fileId = fileIdOf(bytes);
  // HeadFileId is set only when the first page itself is examined; if that read was short or its
  // version is not 1, HeadFileId stays 0.
  if (p == First) f.HeadFileId = fileId;
  f.TailFileId = fileId;
  const double pageId = pageNumberOf(bytes);
  // With First = 100 and Last = 103, whole page ids 100 to 103 pass; a page carrying another file
  // id never sets a pointer.
  const bool ownPage = fileId == f.HeadFileId && First - 1 < pageId && pageId < Last + 1;
  for (const double pointer : {double(prevPageOf(bytes)), double(nextPageOf(bytes))}) {
    // With MaxLastPage 5,000, a pointer of 9,999 can be taken but 10,000 cannot; an equal pointer
    // never replaces an earlier one.
    if (ownPage && f.MaxLinkPointer < pointer && pointer < 2 * MaxLastPage) {
      f.MaxLinkPointer = pointer;
      f.MaxLinkOwner = pageId;
    }
  }
  return true;
}

bool examineClusterPage(std::span<const std::uint8_t> page, double p, double First, double Last, double MaxLastPage,
                        FragmentPages& f) {
  // First != Last is tested first, so a one-page fragment's page is never examined and its
  // FragmentPages stays empty.
  return First != Last && examineFragmentPage(page, p, First, Last, MaxLastPage, f);
}

FragmentPageReader::FragmentPageReader(Page32Reader& source, Examine examine)
    : source_(source), examine_(examine), page_(kClusterPageBytes) {}

bool FragmentPageReader::read(ReportRun& run, const FragRowValues& row, double pageCount, double MaxLastPage,
                              FragmentPages& pages) {
  // Cleared so nothing of the previous fragment carries into this one.
  pages = {};
  for (double k = 0; k < pageCount; ++k) {
    QString why;
    // The reads around a page's bad sectors are slow on a real disk: the window answers between them.
    const std::size_t got =
        source_.readAt(row.Start + SECTORS_PER_PAGE * k, page_, why, [&run] { return !run.yieldStops(); });
    // A stop during the read ends the fragment before its bytes are examined.
    if (run.yieldStops()) return false;
    // page_ keeps earlier bytes past `got`, so only what this read delivered is examined; only an
    // examined page yields again.
    if (examine_(std::span(page_).first(got), row.First + k, row.First, row.Last, MaxLastPage, pages) &&
        run.yieldStops())
      return false;
  }
  return true;
}

std::array<double, 9> clusterRowFields(const FragRowValues& r, const FragmentPages& pages, double serial,
                                       const std::array<double, 4>& o) {
  // Offsets apply to the four position values only.
  return {r.First + o[0],     r.Last + o[1], r.Start + o[2],   r.End + o[3],    pages.MaxLinkPointer,
          pages.MaxLinkOwner, serial,        pages.HeadFileId, pages.TailFileId};
}

}  // namespace fendral
