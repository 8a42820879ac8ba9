#include <gtest/gtest.h>

#include "window/dialog_filter.h"

namespace fendral {
namespace {

TEST(DialogFilterTest, PairsBecomeQtFilters) {
  struct Case {
    QString filter;
    QString qt;
  };
  const Case cases[] = {
      // The image chooser's filter; its last pattern ends with a blank. "*.*"
      // means every file, as on Windows: images are often named without a dot.
      {"all files(*.*)|*.*|(*.mdf)|*.MDF|(*.img)|*.IMG|(*.raw)|*.raw ",
       "all files(*.*) (*);;(*.mdf) (*.MDF);;(*.img) (*.IMG);;(*.raw) (*.raw)"},
      {"Data files|*.mdf;*.ndf", "Data files (*.mdf *.ndf)"},
      {"Any|*.*;*.img", "Any (* *.img)"},
      {"Images|*.img|dangling description", "Images (*.img)"},
      {"No pattern| |Images|*.img", "Images (*.img)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qtFileFilter(c.filter), c.qt) << c.filter.toStdString();
}

}  // namespace
}  // namespace fendral
