#pragma once
// A window over a sparse image for the older exports: the rows of FragTable
// and of aserty they walk, what lies at the sectors they read, and their two
// files read back.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "report/report_key_constants.h"
#include "report/report_names.h"
#include "support/disk_image.h"
#include "support/report_decoder.h"
#include "support/temp_drive_c.h"
#include "window/dfgh.h"

namespace fendral::test {

class ExportTest : public ::testing::Test {
 protected:
  ExportTest();

  // Row i of FragTable as a scan stores it: End = Start + 15; FragSerial -7,
  // which only the export may change.
  void setRow(std::size_t i, double first, double last, double start);
  // Rows 0 to 6 and what lies at their sectors; FragLastRow " 6", keep bound 100000:
  //   0  a reset row (-10 in all four columns)
  //   1  pages 5 to 9 at sector 1000, file id 1, each page linked to its neighbours
  //   2  page 9 alone at 2000, file id 4, previous page 8, next page 10
  //   3  pages 20 to 21 at 3000, where no page lies
  //   4  First 50, Last 40 at 4000: page 50 (file id 6) there, page 51 (file id 7) at 4016
  //   5  pages 30 to 34 at 5000, file id 2, its page 32 holding kPath5
  //   6  pages 0 to 40 at 200000, beyond the keep bound, page 0 a file header
  //      page, page 32 holding kPath6; FragSerial 42, left by an earlier report
  void placeTableRows();
  // One sector of the image with the given bytes set, every other byte 0.
  void putSector(std::uint64_t sector, std::initializer_list<std::pair<int, std::uint8_t>> bytes);
  void addRunListRow(const QString& first, const QString& last, const QString& start, const QString& end);

  DecodedExport decode(const ReportFileNames& names, ReportExporter exporter, int rowFields,
                       ListLineEnd listEnd = ListLineEnd::Printed) const;
  QStringList filesInDriveC() const;

  static inline const QString kPath5 = QStringLiteral("C:\\db\\shop.mdf");
  static inline const QString kPath6 = QStringLiteral("D:\\db\\shop_2.ndf");

  TempDriveC driveC;
  QTemporaryDir dir;
  std::unique_ptr<DiskImage> image;
  dfgh w{Variant::Sector2026Wide};
  QStringList messages;
};

}  // namespace fendral::test
