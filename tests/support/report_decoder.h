#pragma once
// Reads a by-sector or by-cluster report back, as the party that analyses it does: from the
// three files, the key constants and CaptionTag it recovers the salt, the row
// mask and the column offsets, and every row as numbers.
//
//   const DecodedReport r = decodeReport(localPaths(names), tag, constants);
//   r.rows[0][0] == first page of the first kept fragment
//
// A file that does not decode throws std::runtime_error naming it and why.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

#include "report/report_key_constants.h"
#include "report/report_keys.h"
#include "report/report_names.h"

namespace fendral::test {

// First, Last, Start, End (offsets removed), MaxPrevPage, PageAtMaxNext, serial,
// FileId, MaxNextPage, Last - First, ObjectId.
using DecodedRow = std::array<double, 11>;

struct DecodedReport {
  double ReportSalt = 0;
  ReportKeys keys;
  std::vector<DecodedRow> rows;     // FragListFile
  std::vector<DecodedRow> cu8Rows;  // FragListFileCu8
  QString pathList;                 // plain
  QStringList pathLines;            // the PathList lines without their CR LF
  // FragSaltFile after SaltText, split at CR LF: the six summary lines, the
  // start sector, the end sector, Text62 and Text61.
  QStringList saltLines;
  QByteArray listBytes, cu8Bytes, saltBytes;
};

// The by-cluster report: First, Last, Start, End (offsets removed),
// MaxLinkPointer, MaxLinkOwner, serial, HeadFileId, TailFileId.
using DecodedClusterRow = std::array<double, 9>;

struct DecodedClusterReport {
  double ReportSalt = 0;
  ReportKeys keys;
  std::vector<DecodedClusterRow> rows;
  QString pathList;       // plain in the file
  QStringList pathLines;  // the PathList lines without their CR LF
  // FragSaltFile after SaltText, split at CR LF: the six summary lines, the
  // start sector and the end sector.
  QStringList saltLines;
  QByteArray listBytes, saltBytes;
};

// The two files of the older exports read back: rows of rowFields numbers
// joined with nothing between them (each closed by its scrambled CR LF), then
// the scrambled PathList, then the CR LF of the print unless the list file
// has no line end of its own.
//
//   const DecodedExport r = decodeExport(localPaths(names), tag, constants, 9);
struct DecodedExport {
  double ReportSalt = 0;
  ReportKeys keys;
  std::vector<std::vector<double>> rows;  // offsets removed from the first four fields
  QString pathList;                       // plain
  QStringList pathLines;                  // the PathList lines without their CR LF
  QStringList saltLines;                  // FragSaltFile after SaltText, split at CR LF; empty when nothing follows
  QByteArray listBytes, saltBytes;
};
enum class ListLineEnd { Printed, None };

// Whether bytes are code page 936 text that converts back to the same bytes.
bool isValidCp936(const QByteArray& bytes);

// The report's file names as paths in the folder of drive C.
ReportFileNames localPaths(const ReportFileNames& names);

// Decodes the files at the given paths.
DecodedReport decodeReport(const ReportFileNames& paths, QStringView CaptionTag, const ReportKeyConstants& constants);
// The two files of a by-cluster report (FragListFileCu8 is not read).
DecodedClusterReport decodeClusterReport(const ReportFileNames& paths, QStringView CaptionTag,
                                         const ReportKeyConstants& constants);
// The two files of an older export.
DecodedExport decodeExport(const ReportFileNames& paths, QStringView CaptionTag, const ReportKeyConstants& constants,
                           int rowFields, ListLineEnd listEnd = ListLineEnd::Printed);

}  // namespace fendral::test
