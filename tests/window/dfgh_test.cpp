#include <gtest/gtest.h>

#include "window/dfgh.h"

namespace fendral {
namespace {

TEST(DfghTest, ScanInputsStartWithTheirDesignTexts) {
  dfgh w(Variant::Sector2026Wide);
  EXPECT_EQ(w.Text11.text(), "00");
  EXPECT_EQ(w.Text59.text(), "100");
  EXPECT_EQ(w.Text51.text(), "261353470");
  EXPECT_FALSE(w.Text7.visible());
}

}  // namespace
}  // namespace fendral
