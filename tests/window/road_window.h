#pragma once
// A window state for the tests of the scan roads: its run states, an image
// chosen as a user does, a hook at the road's yields, the report folder.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "support/disk_image.h"
#include "support/fixture_tree.h"
#include "support/road_image.h"
#include "support/road_reports.h"
#include "support/temp_drive_c.h"
#include "window/dfgh.h"

namespace fendral::test {

// Which controls a run state enables.
struct RunState {
  bool scanButtons;  // Command800 and Command6
  bool exit;         // Command7
  bool sectorBoxes;  // Text9 and Text11
  bool raw;
  bool tu;
};

inline void expectRunState(const dfgh& w, const RunState& s) {
  EXPECT_EQ(w.Command800.enabled(), s.scanButtons);
  EXPECT_EQ(w.Command6.enabled(), s.scanButtons);
  EXPECT_EQ(w.Command7.enabled(), s.exit);
  EXPECT_EQ(w.Text9.enabled(), s.sectorBoxes);
  EXPECT_EQ(w.Text11.enabled(), s.sectorBoxes);
  EXPECT_EQ(w.raw.enabled(), s.raw);
  EXPECT_EQ(w.tu.enabled(), s.tu);
}

// File-id limit boxes (Text34) that the sweeps refuse before they open their
// source. File ids start at 1; the by-sector sweep takes ids below the limit,
// the by-cluster sweep ids up to it.
struct FileIdLimitCase {
  const char* text;
  const char* bySector;
  const char* byCluster;  // nullptr: the limit is taken
};
inline constexpr const char* kNoFileIdBelowLimit =
    "文件号上限必须大于 1（只取小于上限的文件号，文件号从 1 开始），扫描未开始";
inline constexpr FileIdLimitCase kUnusableFileIdLimits[] = {
    {"", "文件号上限为空，扫描未开始", "文件号上限为空，扫描未开始"},
    {"  ", "文件号上限为空，扫描未开始", "文件号上限为空，扫描未开始"},
    {"-1", kNoFileIdBelowLimit, "文件号上限必须大于 0，扫描未开始"},
    {"0", kNoFileIdBelowLimit, "文件号上限必须大于 0，扫描未开始"},
    {"abc", kNoFileIdBelowLimit, "文件号上限必须大于 0，扫描未开始"},
    {"1", kNoFileIdBelowLimit, nullptr},
};

inline constexpr RunState kIdle{true, true, true, false, false};
inline constexpr RunState kRunning{false, false, false, false, false};

// Runs `sweep` and sets w.closing when the progress bar moves for chunk
// closeIn (it moves before each chunk); returns the last chunk it moved for.
inline int sweepClosedInChunk(dfgh& w, int closeIn, const std::function<void()>& sweep) {
  w.ProgressBar1.setValue(-1);
  double seen = -1;
  int chunk = -1;
  const auto watch = QObject::connect(&w.ProgressBar1, &Control::changed, [&] {
    if (w.ProgressBar1.value() == seen) return;
    seen = w.ProgressBar1.value();
    if (++chunk == closeIn) w.closing = true;
  });
  sweep();
  QObject::disconnect(watch);
  return chunk;
}

class RoadWindow : public ::testing::Test {
 protected:
  RoadWindow() { w.Form_Load(); }

  // The image chosen in the open dialog, as a user does.
  void chooseImage(const QString& path) {
    w.CommonDialog1.showOpenHook = [path](FileDialog& dialog) { dialog.fileName = path; };
    w.Command2.click();
  }
  // Runs action at every yield of the road from the first one at which when()
  // holds, until it returns true.
  void onYield(std::function<bool()> when, std::function<bool()> action) {
    w.Yield.setTestHook([this, when, action, done = false](std::uint64_t) mutable {
      if (done || inHook || !when()) return;
      inHook = true;
      done = action();
      inHook = false;
    });
  }
  QStringList reportFiles() const { return reportFilesIn(driveC.path()); }

  TempDriveC driveC;
  FixtureTree fx;
  dfgh w{Variant::Sector2026Wide, fx.tree()};
  bool inHook = false;
};

// A road window with one image of the fragmented files (road_image.h) for
// every test of the suite, which only reads it.
class FragmentedImageRoad : public RoadWindow {
 protected:
  static void SetUpTestSuite() {
    folder = new QTemporaryDir;
    image = new DiskImage(folder->filePath(QStringLiteral("fragments.img")), kFragmentedFilesSectors * 512);
    placeFragmentedFiles(*image);
  }
  static void TearDownTestSuite() {
    delete image;
    delete folder;
  }

  static inline QTemporaryDir* folder = nullptr;
  static inline DiskImage* image = nullptr;
};

}  // namespace fendral::test
