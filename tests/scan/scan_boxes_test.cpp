#include "scan/scan_boxes.h"

#include <gtest/gtest.h>

#include "sources/number_texts.h"

namespace fendral {
namespace {

ScanBoxes boxesWithFileIdLimit(const char* limit) {
  ScanBoxes boxes{"100", "-1", "0", QString::fromUtf8(limit), "50000", "50000", "00", "0", "261353470"};
  return boxes;
}

// File ids start at 1: the by-sector test takes ids below the limit, rounded
// halves to even, the by-cluster test ids up to and including the limit.
TEST(FileIdLimitTest, EachRoadRefusesALimitThatLetsNoFileIdThrough) {
  const QString sectorRule = QStringLiteral("文件号上限必须大于 1（只取小于上限的文件号，文件号从 1 开始），扫描未开始");
  const QString clusterRule = QStringLiteral("文件号上限必须大于 0，扫描未开始");
  const QString empty = QStringLiteral("文件号上限为空，扫描未开始");
  const struct {
    const char* text;
    QString bySector;  // empty: the limit is taken
    QString byCluster;
  } cases[] = {
      {"1", sectorRule, {}},  // the primary data file's id
      {"0.6", sectorRule, {}},
      {"1,5", sectorRule, {}},  // the leading number: 1
      {"1.4", sectorRule, {}},
      {"1.5", {}, {}},  // rounds to 2: file id 1 passes
      {"2", {}, {}},
      {"0.4", sectorRule, {}},
      {"0", sectorRule, clusterRule},
      {"-1", sectorRule, clusterRule},
      {"abc", sectorRule, clusterRule},
      {"", empty, empty},
      {" ", empty, empty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(refuseScanBoxes(boxesWithFileIdLimit(c.text)), c.bySector);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(refuseMaxFileId(text, leadingNumber(text), FileIdLimit::UpTo), c.byCluster);
  }
}

// What the open source measures against what its size box says, for either road.
TEST(SourceSizeTest, ASourceWithoutSectorsOrWithoutItsSizeIsRefused) {
  const QString unknown = QStringLiteral("扫描源的扇区数未知，请重新选择扫描源，扫描未开始");
  const struct {
    const char* name;
    double deviceSectors;  // Text10
    std::optional<std::uint64_t> measured;
    QString refusal;
  } cases[] = {
      {"an empty image", 0, 0, QStringLiteral("扫描源是空的（0 字节），没有可扫描的扇区，扫描未开始")},
      {"emptied since it was chosen", 2048, 0, QStringLiteral("扫描源是空的（0 字节），没有可扫描的扇区，扫描未开始")},
      {"less than a sector", 0, 511,
       QStringLiteral("扫描源只有 511 字节，不足一个扇区，没有可扫描的扇区，扫描未开始")},
      {"a device typed as a path", 0, std::uint64_t{1} << 30, unknown},
      {"a size box emptied", 0, std::nullopt, unknown},
      {"one sector", 1, 512, {}},
      {"a volume that cannot be measured now", 2048, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refuseSourceSize(c.deviceSectors, c.measured), c.refusal);
  }
  // The by-sector road asks it before its end box.
  ScanBoxes boxes = boxesWithFileIdLimit("10");
  boxes.ScanEndSector.clear();
  EXPECT_EQ(refuseScanRange(boxes, 0), QStringLiteral("扫描源是空的（0 字节），没有可扫描的扇区，扫描未开始"));
}

}  // namespace
}  // namespace fendral
