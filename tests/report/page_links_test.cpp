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
  const struct {
    const char* why;
    Header page;
    double p, first, last, maxLastPage;
    PageLinks before;
    bool examined;
    PageLinks after;
  } cases[] = {
      {"the next pointer is measured against the previous one just taken",
       {1, 8, 10, 9, 4},
       9,
       5,
       12,
       40,
       {0, 0, 4, 4},
       true,
       {10, 9, 4, 4}},
      {"a pointer equal to MaxLinkPointer is not taken",
       {1, 6, 6, 9, 4},
       9,
       5,
       12,
       40,
       {6, 3, 4, 4},
       true,
       {6, 3, 4, 4}},
      {"nor one at 2 x MaxLastPage", {1, 80, 79, 9, 4}, 9, 5, 12, 40, {0, 0, 4, 4}, true, {79, 9, 4, 4}},
      {"with MaxLastPage 0 no pointer is taken", {1, 8, 10, 9, 4}, 9, 5, 12, 0, {0, 0, 4, 4}, true, {0, 0, 4, 4}},
      {"a page id outside First..Last takes none", {1, 8, 10, 13, 4}, 9, 5, 12, 40, {0, 0, 4, 4}, true, {0, 0, 4, 4}},
      {"Last below First: no page id lies within", {1, 8, 10, 50, 6}, 50, 50, 40, 40, {}, true, {0, 0, 6, 6}},
      {"another file id than the first page's takes none",
       {1, 8, 10, 9, 5},
       9,
       5,
       12,
       40,
       {0, 0, 4, 4},
       true,
       {0, 0, 4, 5}},
      {"the first page sets HeadFileId", {1, 0, 6, 5, 7}, 5, 5, 12, 40, {0, 0, 4, 4}, true, {6, 5, 7, 7}},
      {"a page without header version 1 is not examined",
       {2, 8, 10, 9, 5},
       5,
       5,
       12,
       40,
       {0, 0, 4, 4},
       false,
       {0, 0, 4, 4}},
      {"a one-page fragment is examined like any other", {1, 8, 10, 9, 4}, 9, 9, 9, 40, {}, true, {10, 9, 4, 4}},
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
