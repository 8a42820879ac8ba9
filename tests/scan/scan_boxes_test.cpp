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
    QString bySector;   // empty: the limit is taken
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

}  // namespace
}  // namespace fendral
