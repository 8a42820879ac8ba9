/*
 * Compares the by-sector report files of a dfgh window with the fragments a test placed.
 * roadReportPaths builds the file names from the window's variant and text boxes, and
 * decodeRoadReport decodes them with CaptionTag and the by-sector key constants. reportDifferences
 * walks the batches in order, matches each decoded row with the next placed fragment, and collects
 * one text line for each mismatch.
 */
#include "support/road_reports.h"

#include <QDir>

#include "report/report_key_constants.h"
#include "report/report_names.h"
#include "report/report_texts.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"

namespace fendral::test {

DecodedRow reportRowOf(const PlacedFragment& f, double serial) {
  const double first = f.firstPage, last = f.lastPage, start = static_cast<double>(f.startSector);
  // Each field is derived from the fragment, e.g. first 1, last 250 and start 1001 give an end of
  // 250 × kSectorsPerPage + 1001 and a tenth field of 249. The ninth field is always -50.
  return {first, last, start, (last - first + 1) * kSectorsPerPage + start, static_cast<double>(f.maxPrevPage),
          static_cast<double>(f.pageAtMaxNext), serial, static_cast<double>(f.fileId), -50, last - first,
          static_cast<double>(f.objectId)};
}

QString pathLineOf(const dfgh& w, const PlacedFragment& f, double serial) {
  // The CR LF is removed because the decoded pathLines hold none.
  return pathListLine(w.variant(), f.path, f.firstPage, f.lastPage, static_cast<double>(f.startSector), serial,
                      f.fileId)
      .remove(QStringLiteral("\r\n"));
}

ReportFileNames roadReportPaths(const dfgh& w, QStringView batchText, const QString& source) {
  // An empty source falls back to the text of Text3.
  return localPaths(bySectorReportNames(w.variant(), batchText, w.Text50.text(),
                                        MakeSourceName(source.isEmpty() ? w.Text3.text() : source), w.Text33.text()));
}

DecodedReport decodeRoadReport(const dfgh& w, QStringView batchText, const QString& source) {
  return decodeReport(roadReportPaths(w, batchText, source), w.CaptionTag,
                      defaultReportKeyConstants(ReportExporter::BySector));
}

QStringList reportFilesIn(const QString& driveC) {
  // Only the names of files are listed, sorted by name.
  return QDir(driveC).entryList({QStringLiteral("Morvath*")}, QDir::Files, QDir::Name);
}

namespace {

QString rowText(const DecodedRow& row) {
  QStringList fields;
  // Each field is turned into decimalText and the fields are joined by blanks, giving the text
  // shown in difference messages.
  for (double v : row) fields << decimalText(v);
  return fields.join(QLatin1Char(' '));
}

}  // namespace

std::string reportDifferences(const dfgh& w, int batches, const std::vector<PlacedFragment>& placed,
                              const QString& source) {
  QStringList differences;
  std::size_t next = 0;
  // With batches 0 there is one report with batch text "0"; otherwise batches 1 to `batches` use
  // spacedDecimalText.
  for (int b = batches == 0 ? 0 : 1; b <= batches; ++b) {
    const QString batchText = b == 0 ? QStringLiteral("0") : spacedDecimalText(b);
    const QString where = QStringLiteral("batch \"%1\": ").arg(batchText);
    DecodedReport r;
    // A batch that fails to decode is recorded and skipped without using any placed fragments, so
    // later batches are compared from the same fragment on.
    try {
      r = decodeRoadReport(w, batchText, source);
    } catch (const std::exception& e) {
      differences << where + QString::fromStdString(e.what());
      continue;
    }
    QStringList expectedPaths;
    // `serial` restarts at 0 in each batch, while `next` runs on across batches.
    for (std::size_t serial = 0; serial < r.rows.size(); ++serial, ++next) {
      // A row beyond the placed fragments is reported with its text, and `next` still advances.
      if (next >= placed.size()) {
        differences << where + QStringLiteral("row %1 more than placed: %2").arg(serial).arg(rowText(r.rows[serial]));
        continue;
      }
      const PlacedFragment& f = placed[next];
      const DecodedRow expected = reportRowOf(f, static_cast<double>(serial));
      if (r.rows[serial] != expected)
        differences << where + QStringLiteral("row %1 is %2, placed %3")
                                   .arg(serial)
                                   .arg(rowText(r.rows[serial]), rowText(expected));
      // Only fragments with a path are expected to have a PathList line, in row order.
      if (!f.path.isEmpty()) expectedPaths << pathLineOf(w, f, static_cast<double>(serial));
    }
    if (r.pathLines != expectedPaths)
      differences << where + QStringLiteral("path lines [%1], placed [%2]")
                                 .arg(r.pathLines.join(QStringLiteral(" | ")),
                                      expectedPaths.join(QStringLiteral(" | ")));
  }
  // Placed fragments that no row used are reported as a count.
  if (next < placed.size())
    differences << QStringLiteral("%1 placed fragments not in the reports").arg(placed.size() - next);
  // The result is empty when nothing differs.
  return differences.join(QLatin1Char('\n')).toStdString();
}

}  // namespace fendral::test
