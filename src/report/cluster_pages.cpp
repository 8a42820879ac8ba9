#include "report/cluster_pages.h"

#include "scan/page_header.h"

namespace fendral {

bool examineClusterPage(std::span<const std::uint8_t> page, double p, double First, double Last,
                        double MaxLastPage, FragmentPages& f) {
  if (page.size() < kClusterPageBytes || First == Last) return false;
  const std::uint8_t* bytes = page.data();
  if (headerVersion(bytes) != 1) return false;
  const double fileId = fileIdOf(bytes);
  if (p == First) f.HeadFileId = fileId;
  f.TailFileId = fileId;
  const double pageId = pageNumberOf(bytes);
  const bool ownPage = fileId == f.HeadFileId && First - 1 < pageId && pageId < Last + 1;
  for (const double pointer : {double(prevPageOf(bytes)), double(nextPageOf(bytes))}) {
    if (ownPage && f.MaxLinkPointer < pointer && pointer < 2 * MaxLastPage) {
      f.MaxLinkPointer = pointer;
      f.MaxLinkOwner = pageId;
    }
  }
  return true;
}

}  // namespace fendral
