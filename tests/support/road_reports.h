#pragma once
// The report files of a by-sector road read back batch by batch and compared
// with what a DiskImage placed.
#include <QString>
#include <QStringView>

#include <string>
#include <vector>

#include "support/disk_image.h"
#include "support/report_decoder.h"

namespace fendral {
class dfgh;
}

namespace fendral::test {

// The row the report writes for a placed fragment: its end is the first
// sector after its last page.
DecodedRow reportRowOf(const PlacedFragment& f, double serial);

// The PathList line of a placed fragment that holds page 32, without its CR LF.
QString pathLineOf(const dfgh& w, const PlacedFragment& f, double serial);

// The files of the window's report with the given batch text (Text57 as the
// report read it), named from the source (the source box when empty), Text50
// and Text33 as they stand.
ReportFileNames roadReportPaths(const dfgh& w, QStringView batchText, const QString& source = {});
DecodedReport decodeRoadReport(const dfgh& w, QStringView batchText, const QString& source = {});

// The report files in the folder of drive C.
QStringList reportFilesIn(const QString& driveC);

// How the reports of batch texts " 1", " 2" ... (or "0" when batches is 0)
// differ from exactly the placed fragments, in order, batch after batch, with
// their serials and paths: one line per difference, empty when they hold them.
std::string reportDifferences(const dfgh& w, int batches, const std::vector<PlacedFragment>& placed,
                              const QString& source = {});

}  // namespace fendral::test
