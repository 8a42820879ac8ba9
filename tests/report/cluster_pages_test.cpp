/*
 * Tests how examineClusterPage and examineFragmentPage take file ids and the largest link pointer
 * from the pages of a fragment. Pages are built in memory by page(), and each case gives the
 * fragment's bounds and MaxLastPage and checks FragmentPages afterwards. Together the cases pin
 * the page-id range, the head's file id, the ceiling of 2 x MaxLastPage, the one-page fragment and
 * the short read.
 */
#include "report/cluster_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "sources/bytes.h"

namespace fendral {
namespace {

// Page `id` of file `fileId` with its two link pointers.
std::vector<std::uint8_t> page(std::uint32_t id, std::uint32_t prev, std::uint32_t next, std::uint8_t fileId = 3) {
  // A full page of zeros with byte 0 set to 1, which the cases treat as a page; clearing that byte
  // makes a non-page. Previous pointer at offset 8, next at 16, page id at 32 (each little-endian
  // 32-bit), file id at byte 36.
  std::vector<std::uint8_t> p(kClusterPageBytes);
  p[0] = 1;
  putLe32(p.data(), 8, prev);
  putLe32(p.data(), 16, next);
  putLe32(p.data(), 32, id);
  p[36] = fileId;
  return p;
}

struct LinkCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  double maxLastPage;
  double pointerBefore;  // MaxLinkPointer as earlier pages left it
  double pointer, owner;  // afterwards
};

// Pages of the fragment 10..20 after its first page (file 3).
TEST(ClusterPagesTest, LinkPointerBounds) {
  // A pointer is taken only when it is above the current maximum and below 2 x MaxLastPage, the
  // page id lies within 10..20, and the file id is the head's. The owner becomes that page's id.
  // For example, next 199 with MaxLastPage 100 is taken with owner 12, while 200 is not and leaves
  // both at 0.
  const LinkCase cases[] = {
      {"next pointer taken", page(12, 0, 13), 100, 0, 13, 12},
      {"the larger of the two, the next tested after the previous", page(12, 15, 13), 100, 0, 15, 12},
      {"the next above the previous", page(12, 11, 13), 100, 0, 13, 12},
      {"equal to the current maximum: not taken", page(12, 0, 13), 100, 13, 13, 0},
      {"equal to 2 x MaxLastPage: not taken", page(12, 0, 200), 100, 0, 0, 0},
      {"just below 2 x MaxLastPage", page(12, 0, 199), 100, 0, 199, 12},
      {"MaxLastPage 0 takes none", page(12, 0, 13), 0, 0, 0, 0},
      {"page id below First", page(9, 0, 13), 100, 0, 0, 0},
      {"page id First", page(10, 0, 13), 100, 0, 13, 10},
      {"page id Last", page(20, 0, 13), 100, 0, 13, 20},
      {"page id above Last", page(21, 0, 13), 100, 0, 0, 0},
      {"another file id than the head's", page(12, 0, 13, 4), 100, 0, 0, 0},
  };
  for (const LinkCase& c : cases) {
    FragmentPages f;
    f.HeadFileId = 3;
    f.MaxLinkPointer = c.pointerBefore;
    // Every case expects true: the page counts as examined even when none of its pointers is
    // taken.
    EXPECT_TRUE(examineClusterPage(c.bytes, 12, 10, 20, c.maxLastPage, f)) << c.what;
    EXPECT_EQ(f.MaxLinkPointer, c.pointer) << c.what;
    EXPECT_EQ(f.MaxLinkOwner, c.owner) << c.what;
  }
}

// The head file id comes from the first examined page and the tail's from the last one that is a
// page. A non-page returns false and changes neither.
TEST(ClusterPagesTest, FileIdsOfFirstAndLastExaminedPage) {
  FragmentPages f;
  EXPECT_TRUE(examineClusterPage(page(10, 0, 11, 5), 10, 10, 12, 100, f));
  EXPECT_TRUE(examineClusterPage(page(11, 10, 12, 6), 11, 10, 12, 100, f));
  std::vector<std::uint8_t> notAPage = page(12, 11, 0, 7);
  notAPage[0] = 0;
  EXPECT_FALSE(examineClusterPage(notAPage, 12, 10, 12, 100, f));
  EXPECT_EQ(f.HeadFileId, 5);
  EXPECT_EQ(f.TailFileId, 6);
  EXPECT_EQ(f.MaxLinkPointer, 11);  // page 11 carries file 6, not the head's 5: only page 10's pointer
  EXPECT_EQ(f.MaxLinkOwner, 10);
}

// A fragment whose first and last page are the same, and a read shorter than a page, are not
// examined: the call returns false and FragmentPages keeps its zeros.
TEST(ClusterPagesTest, PagesNotExamined) {
  const struct {
    const char* what;
    std::function<bool(FragmentPages&)> examine;
  } cases[] = {
      {"one-page fragment", [](FragmentPages& f) { return examineClusterPage(page(10, 0, 11), 10, 10, 10, 100, f); }},
      {"read short",
       [](FragmentPages& f) {
         const auto p = page(10, 0, 11);
         return examineClusterPage(std::span(p).first(4096), 10, 10, 12, 100, f);
       }},
  };
  for (const auto& c : cases) {
    FragmentPages f;
    EXPECT_FALSE(c.examine(f)) << c.what;
    EXPECT_EQ(f.HeadFileId, 0) << c.what;
    EXPECT_EQ(f.TailFileId, 0) << c.what;
    EXPECT_EQ(f.MaxLinkPointer, 0) << c.what;
  }
}

// The older by-cluster exports examine the page of a one-page fragment too.
TEST(ClusterPagesTest, OnePageFragmentOfTheOlderExports) {
  FragmentPages f;
  // Unlike examineClusterPage, the fragment 10..10 of one page is examined here, and its head file
  // id is the page's own 3.
  EXPECT_TRUE(examineFragmentPage(page(10, 9, 11), 10, 10, 10, 100, f));
  EXPECT_EQ(f.HeadFileId, 3);
  EXPECT_EQ(f.MaxLinkPointer, 11);  // the next pointer, tested after the previous one set 9
  EXPECT_EQ(f.MaxLinkOwner, 10);
  const std::vector<std::uint8_t> p = page(10, 9, 11);
  FragmentPages unread;
  // A short read is still refused on this road.
  EXPECT_FALSE(examineFragmentPage(std::span(p).first(4096), 10, 10, 10, 100, unread));
}

}  // namespace
}  // namespace fendral
