/*
 * Runs the older by-sector export, which only reads FragTable. Each row first meets the table
 * test, which needs no read. Only then is its first sector read for the header test, and a row
 * passing both appends its four offset position fields to the list. Progress goes to the status
 * box on the rows tableExportProgressText picks. After a walk that was not cut short,
 * finishTableExport writes the files with a path list line made of the head and CR LF.
 */
#include "report/older_sector_report.h"

#include "report/page32_reader.h"
#include "report/report_texts.h"
#include "scan/page_header.h"
#include "sources/number_texts.h"
#include "sources/stored_text.h"

namespace fendral {

namespace {

// The four pieces, joined in this order, make the progress label.
constexpr StoredText kProgress1{u"碎片", 0x2C, 0x47};
constexpr StoredText kProgress2{u"导出", 0x61, 0x0E};
constexpr StoredText kProgress3{u"进度", 0x17, 0x3D};
constexpr StoredText kProgress4{u"：", 0x4F, 0x72};

// Byte 37: the high byte of the file id that begins at byte 36.
constexpr int kFileIdHighAt = 37;

}  // namespace

bool passesTableTest(const FragRowValues& v, double keepBound) {
  // A one-page row with First = Last = 1,310,720 is dropped, while one at 1,310,719 is kept.
  return isKeptFragment(v, keepBound) && (v.First != v.Last || v.First < ONE_PAGE_FIRST_LIMIT);
}

bool passesFirstSectorTest(const std::uint8_t* sector, const FragRowValues& v) {
  // A fragment of more pages skips the byte 37 test and needs only the header version.
  return headerVersion(sector) == 1 && (v.First != v.Last || sector[kFileIdHighAt] <= 1);
}

QString tableExportProgressLabel() {
  return kProgress1.plain() + kProgress2.plain() + kProgress3.plain() + kProgress4.plain();
}

std::optional<QString> tableExportProgressText(const QString& label, double i, double n) {
  // No text for n = 0, which would divide by zero.
  if (n == 0) return std::nullopt;
  const auto row = static_cast<std::int64_t>(i);
  const auto rows = static_cast<std::int64_t>(n);
  // 64 bits: i x 10,000 passes 2^31 from row 214,749 on.
  const std::int64_t q = row * 10'000 / rows;
  // For n = 50,000 and row 3,000, q = 600 and the text ends in 0.6. For n = 10,000 both branches
  // apply: row 1,000 shows 1, while row 1,100 falls through and shows 11.
  if (rows >= 10'000 && row % 1'000 == 0) return label + spacedDecimalText(static_cast<double>(q) / 1'000);
  // For n = 5,000 and row 1,200, q = 2,400 and the text ends in 24.
  if (rows <= 10'000 && row % 100 == 0) return label + spacedDecimalText(static_cast<double>(q) / 100);
  return std::nullopt;
}

TableExportResult runOlderSectorReport(const FragTable& t, const TableExportInputs& in, const SystemTree& tree,
                                       ReportHost& host, FileOps& ops) {
  const std::optional<double> lastRow = exportTableRows(host, t, in.lastRowText);
  if (!lastRow) return {{ReportEnd::Refused}};
  const double n = *lastRow;
  const QString label = tableExportProgressLabel();
  TableExportResult result;
  const ReportFileNames names = tableExportNames(MakeSourceName(in.sourceText), ops);
  ReportRun run(host, in.CaptionTag, ReportExporter::ListExport);

  Page32Reader sectors(tree, in.sourceText, in.variant);
  Cp936Text list;  // the FragRows one after another; the PathList follows in the same print
  const auto walkRow = [&](double i) {
    // Shown before the table test, so rows that are dropped still show their progress.
    if (const std::optional<QString> progress = tableExportProgressText(label, i, n)) host.setStatusText(*progress);
    const FragRowValues v = tableRowValues(t, static_cast<std::size_t>(i));
    if (!passesTableTest(v, in.keepBound)) return true;  // dropped unread
    if (run.yieldStops()) return false;
    // readSector gives zeros for sectors it cannot read, so an unreadable first sector fails the
    // version test.
    if (!passesFirstSectorTest(readSector(sectors, v.Start).data(), v)) return true;
    run.appendRow(list, positionRowFields(v, run.keys.ColumnOffsets));
    return true;
  };
  static_cast<ReportResult&>(result) = run.walkRows(n, walkRow);
  if (result.end == ReportEnd::CutShort) return result;

  const TableExportEnd end = tableExportEnd(in, [](const QString& path, const FragRowValues& v, std::size_t) {
    return pathLineHead(path, spacedDecimalText(v.First), v.Last, v.Start) + QStringLiteral("\r\n");
  });
  // No page reader runs here, so the faults stay empty; the sector reader is passed on its own.
  ReadFaults faults;
  result.end = finishTableExport(run, t, n, names, sectors, faults, list, end, ops);
  result.pathsListed = run.pathsListed;
  return result;
}

}  // namespace fendral
