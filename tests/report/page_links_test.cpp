#include "report/page_links.h"

#include <gtest/gtest.h>

#include <array>

#include "sources/bytes.h"

namespace fendral {
namespace {

struct Header {
  std::uint8_t version = 1;
  std::uint32_t prev = 0, next = 0, pageId = 0;
  std::uint8_t fileId = 1;
};

std::array<std::uint8_t, 64> headerBytes(const Header& h) {
  std::array<std::uint8_t, 64> b{};
  b[0] = h.version;
  putLe32(b.data(), 8, h.prev);
  putLe32(b.data(), 16, h.next);
  putLe32(b.data(), 32, h.pageId);
  b[36] = h.fileId;
  return b;
}

TEST(PageLinks, OnePageExamined) {
  // Page p of First..Last; links before and after: MaxLinkPointer, MaxLinkOwner, HeadFileId, TailFileId.
  const struct {
    Header page;  // version, previous, next, page id, file id
    double p, first, last, maxLastPage;
    PageLinks before;
    bool examined;
    PageLinks after;
    const char* why;
  } cases[] = {
      {{1, 8, 10, 9, 4}, 9, 5, 12, 40, {0, 0, 4, 4}, true, {10, 9, 4, 4}, "next pointer against the previous"},
      {{1, 6, 6, 9, 4}, 9, 5, 12, 40, {6, 3, 4, 4}, true, {6, 3, 4, 4}, "a pointer equal to MaxLinkPointer"},
      {{1, 80, 79, 9, 4}, 9, 5, 12, 40, {0, 0, 4, 4}, true, {79, 9, 4, 4}, "a pointer at 2 x MaxLastPage"},
      {{1, 8, 10, 9, 4}, 9, 5, 12, 0, {0, 0, 4, 4}, true, {0, 0, 4, 4}, "MaxLastPage 0 takes no pointer"},
      {{1, 8, 10, 13, 4}, 9, 5, 12, 40, {0, 0, 4, 4}, true, {0, 0, 4, 4}, "a page id outside First..Last"},
      {{1, 8, 10, 50, 6}, 50, 50, 40, 40, {}, true, {0, 0, 6, 6}, "Last below First: no page id within"},
      {{1, 8, 10, 9, 5}, 9, 5, 12, 40, {0, 0, 4, 4}, true, {0, 0, 4, 5}, "another file id than the first page's"},
      {{1, 0, 6, 5, 7}, 5, 5, 12, 40, {0, 0, 4, 4}, true, {6, 5, 7, 7}, "the first page sets HeadFileId"},
      {{2, 8, 10, 9, 5}, 5, 5, 12, 40, {0, 0, 4, 4}, false, {0, 0, 4, 4}, "no header version 1: not examined"},
      {{1, 8, 10, 9, 4}, 9, 9, 9, 40, {}, true, {10, 9, 4, 4}, "one page, examined like any other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PageLinks links = c.before;
    EXPECT_EQ(examinePageLinks(headerBytes(c.page).data(), c.p, c.first, c.last, c.maxLastPage, links), c.examined);
    EXPECT_EQ(links.MaxLinkPointer, c.after.MaxLinkPointer);
    EXPECT_EQ(links.MaxLinkOwner, c.after.MaxLinkOwner);
    EXPECT_EQ(links.HeadFileId, c.after.HeadFileId);
    EXPECT_EQ(links.TailFileId, c.after.TailFileId);
  }
}

TEST(PageLinks, PointersAreUnsigned) {
  PageLinks links;
  Header h{1, 0xFFFF'FFF0u, 0, 9, 1};
  EXPECT_TRUE(examinePageLinks(headerBytes(h).data(), 9, 9, 10, 3e9, links));
  EXPECT_EQ(links.MaxLinkPointer, 4'294'967'280.0);
}

}  // namespace
}  // namespace fendral
