/*
 * Re-reads a fragment's pages one at a time and finds the largest prev or next link pointer among
 * pages of the head file whose ids lie in the fragment. It also records the file ids of the first
 * page and the last examined page. PageLinkReader::read resets the pointer fields, reads each page
 * into its one reused buffer and passes the header to examinePageLinks. linkRowFields then packs
 * the result with the row's offset bounds into nine fields.
 */
#include "report/page_links.h"

#include <QString>

#include "report/page32_reader.h"
#include "report/report_core.h"
#include "scan/page_checksum.h"
#include "scan/page_header.h"

namespace fendral {

bool examinePageLinks(const std::uint8_t* header, double p, double First, double Last, double MaxLastPage,
                      PageLinks& links) {
  if (headerVersion(header) != 1) return false;
  const double fileId = fileIdOf(header);
  if (p == First) links.HeadFileId = fileId;
  links.TailFileId = fileId;
  const double pageId = pageNumberOf(header);
  // The bounds are open by one on each side, so for whole page ids this means First <= pageId <=
  // Last. A page that is skipped here still counts as examined.
  if (fileId != links.HeadFileId || !(First - 1 < pageId && pageId < Last + 1)) return true;
  // The next pointer is measured against what the previous one may just have set.
  for (const double pointer : {double(prevPageOf(header)), double(nextPageOf(header))}) {
    if (links.MaxLinkPointer < pointer && pointer < 2 * MaxLastPage) {
      links.MaxLinkPointer = pointer;
      links.MaxLinkOwner = pageId;
    }
  }
  return true;
}

PageLinkReader::PageLinkReader(Page32Reader& source, ReadFaults& faults)
    : source_(source), faults_(faults), page_(kReportPageBytes) {}

bool PageLinkReader::read(ReportRun& run, const FragRowValues& row, double pageCount, double MaxLastPage,
                          PageLinks& links) {
  links.MaxLinkPointer = 0;
  links.MaxLinkOwner = 0;
  for (double k = 0; k < pageCount; ++k) {
    QString why;
    const std::size_t got = source_.readAt(row.Start + SECTORS_PER_PAGE * k, page_, why);
    faults_.note(why);
    if (run.yieldStops()) return false;
    // A read shorter than one sector gives no header, so that page is skipped while the loop goes
    // on to the next.
    if (got >= static_cast<std::size_t>(SECTOR_BYTES) &&
        examinePageLinks(page_.data(), row.First + k, row.First, row.Last, MaxLastPage, links) && run.yieldStops())
      return false;
  }
  return true;
}

std::array<double, 9> linkRowFields(const FragRowValues& r, const PageLinks& links, double serial,
                                    const std::array<double, 4>& o) {
  return {r.First + o[0],     r.Last + o[1], r.Start + o[2],   r.End + o[3],    links.MaxLinkPointer,
          links.MaxLinkOwner, serial,        links.HeadFileId, links.TailFileId};
}

}  // namespace fendral
