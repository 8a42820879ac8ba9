/*
 * Exports a run list given as rows of four cell texts. Every cell is parsed and range-checked
 * before any file name is taken or any sector read, so one bad row refuses the whole export. One
 * walk then appends each kept row's position fields to the list text, and a second pass counts
 * files and pages without yielding. After the summary is shown, a third pass reads page 32 of the
 * rows that hold it to build the PathList. Read faults are reported, and the list (with the
 * scrambled PathList after it) and the salt file are written together.
 */
#include "report/run_list_report.h"

#include <algorithm>
#include <optional>

#include "report/page32_reader.h"
#include "report/report_rows.h"
#include "report/report_texts.h"
#include "report/table_passes.h"
#include "scan/page_header.h"
#include "sources/bytes.h"
#include "sources/number_texts.h"
#include "sources/path_reader.h"

namespace fendral {

namespace {

constexpr int kNameAt = 4;  // bytes 4 to 7: "LVAL" marks a page that is no data page
// The four marker bytes packed as one little-endian 32-bit word, matching what le32 reads at
// kNameAt, so a single compare tests all four bytes.
constexpr std::uint32_t kLval = 'L' | 'V' << 8 | 'A' << 16 | 'L' << 24;

QString cellNotNumberText(std::size_t row, int column, const QString& text) {
  return QStringLiteral("碎片分析没有进行：列表第") + spacedDecimalText(static_cast<double>(row)) +
         QStringLiteral(" 行第") + spacedDecimalText(column) + QStringLiteral(" 列“") + text +
         QStringLiteral("”不是数字。报告文件没有写入。");
}

}  // namespace

// The tests run in the header's order and the first match returns. For example, a sector with page
// number 7 and byte 32 equal to 0 is kept at the fifth test.
bool keepsOnePageRow(const std::uint8_t* s) {
  const std::uint32_t page = pageNumberOf(s);
  if (page == 1) return false;
  if (le32(s, kNameAt) == kLval) return false;
  // Page 0 is kept only as a file header page; any other page 0 is dropped here.
  if (page == 0) return pageType(s) == kFileHeaderPageType;
  if (s[32] == 0) return true;
  return !(s[32] == s[16] && s[16] == s[8] && s[33] == s[17]);
}

RunListExportResult runRunListReport(const RunListExportInputs& in, const SystemTree& tree, ReportHost& host,
                                     FileOps& ops) {
  RunListExportResult result;
  std::vector<FragRowValues> values;
  values.reserve(in.rows.size());
  for (std::size_t i = 0; i < in.rows.size(); ++i) {
    std::array<double, 4> n{};
    for (int c = 0; c < 4; ++c) {
      // The first cell that is not a number as a whole stops the export, and the status box names
      // its 1-based row and column.
      const std::optional<double> cell = strictNumber(in.rows[i][c]);
      if (!cell) {
        host.setStatusText(cellNotNumberText(i + 1, c + 1, in.rows[i][c]));
        result.end = ReportEnd::Refused;
        return result;
      }
      n[c] = *cell;
    }
    values.push_back({.First = n[0], .Last = n[1], .Start = n[2], .End = n[3]});
    // The check runs on each row as soon as it is parsed, so the row named in the status box is
    // the first one out of range.
    if (!pageSpanInRange(values.back())) {
      host.setStatusText(pageSpanOutOfRangeText(QStringLiteral("列表第") + spacedDecimalText(static_cast<double>(i + 1)),
                                                in.rows[i][0], in.rows[i][1]));
      result.end = ReportEnd::Refused;
      return result;
    }
  }
  const ReportFileNames names = runListExportNames(MakeSourceName(in.sourceText), ops);
  ReportRun run(host, in.CaptionTag, ReportExporter::ListExport);
  Page32Reader sectors(tree, in.sourceText, in.variant);
  Cp936Text list;  // the FragRows one after another; the PathList follows in the same print
  // An empty list gives -1, the last row index of no rows.
  const double lastRow = static_cast<double>(values.size()) - 1;

  const auto walkRow = [&](double i) {
    if (run.yieldStops()) return false;
    const auto r = static_cast<std::size_t>(i);
    const FragRowValues& v = values[r];
    // The texts decide, not their numbers: "12" and "12.0" make two pages.
    if (in.rows[r][0] == in.rows[r][1] && !keepsOnePageRow(readSector(sectors, v.Start).data())) return true;
    run.appendRow(list, positionRowFields(v, run.keys.ColumnOffsets));
    return true;
  };
  static_cast<ReportResult&>(result) = run.walkRows(lastRow, walkRow);
  // A stop during the walk returns before anything is counted, listed or written.
  if (result.end == ReportEnd::CutShort) return result;

  // Every row counts, without a yield; Last - First is added even when negative.
  for (const FragRowValues& v : values) {
    if (v.First == 0 && pageType(readSector(sectors, v.Start).data()) == kFileHeaderPageType)
      ++run.counts.DbFileCount;
    // The running total passes through a double and is rounded half to even after every row, so a
    // fractional difference never carries over unrounded.
    run.counts.FragPageTotal =
        static_cast<std::int64_t>(roundHalfEven(static_cast<double>(run.counts.FragPageTotal) + v.Last - v.First));
  }
  run.showSummary(names.FragListFile, names.FragSaltFile);

  // Every row holding page 32, the first included; only the first sector of the page is read.
  for (std::size_t r = 0; r < values.size(); ++r) {
    const FragRowValues& v = values[r];
    if (!holdsPage32(v)) continue;
    if (run.yieldStops()) {
      result.end = ReportEnd::CutShort;
      return result;
    }
    // There is room for two sectors, but only the first is filled; the second stays zero.
    std::array<std::uint8_t, 2 * kSectorBytes> page{};
    QString why;
    // The reader keeps its own faults, and these are gathered once through faults.add after the
    // pass.
    sectors.readAt(page32Sector(v), std::span(page).first(kSectorBytes), why);
    // The first page goes in as its cell text, not its number, so the PathList repeats the run
    // list's own spelling.
    run.PathList +=
        pathLineHead(pathFromPageBytes(page, in.variant), in.rows[r][0], v.Last, v.Start) + QStringLiteral("\r\n");
    ++result.pathsListed;
  }
  sectors.close();
  ReadFaults faults;
  faults.add(sectors);
  tellReadFaults(host, faults);

  // The PathList is scrambled with the run's keys and printed after the rows, in the same list
  // text.
  list.print(run.keys.scramble(run.PathList));
  Cp936Text salt;
  salt.print(run.keys.SaltText);
  // The salt file holds SaltText alone; writeFiles writes both files or neither.
  result.end =
      run.writeFiles({reportFile(names.FragSaltFile, salt.bytes()), reportFile(names.FragListFile, list.bytes())}, ops);
  return result;
}

}  // namespace fendral
