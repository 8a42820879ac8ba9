/*
 * Walks FragTable rows from 0 up to FragCount, capped at FRAG_TABLE_BOUND, and numbers each row
 * that isKeptFragment keeps, writing its new FragEndSector and FragSerial back into the table.
 * Each kept row is scrambled and printed into one list buffer, and a row holding page 32 also adds
 * a path line. When cu8Rows is set, rows whose start sector is a multiple of 8 are remembered as
 * slices of that buffer. A cut-short walk returns before any file is written. Otherwise the
 * summary, any unread-path status and the scrambled PathList follow, and the three files are
 * written together.
 */
#include "report/by_sector_report.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "report/page32_reader.h"
#include "report/report_rows.h"
#include "report/report_texts.h"
#include "sources/number_texts.h"

namespace fendral {

namespace {

// Aggregate initialisation, so the order here must match the member order of FragRowValues.
FragRowValues rowValues(const FragTable& t, std::size_t i) {
  return {t.FragFirstPage[i], t.FragLastPage[i],   t.FragStartSector[i], t.FragEndSector[i], t.FragMaxPrevPage[i],
          t.FragPageAtMaxNext[i], t.FragFileId[i], t.FragMaxNextPage[i], t.FragObjectId[i]};
}

}  // namespace

BySectorReportResult runBySectorReport(FragTable& table, const BySectorReportInputs& in, const SystemTree& tree,
                                       ReportHost& host, FileOps& ops) {
  ReportRun run(host, in.CaptionTag, ReportExporter::BySector);
  const ReportFileNames names = bySectorReportNames(in.variant, in.batchText, in.minPageNoText,
                                                    MakeSourceName(in.sourceText), in.sourceTagText, ops);
  const double count = table.FragCount;

  Page32Reader page32(tree, in.sourceText, in.variant);
  Cp936Text list;  // the rows of FragListFile, PathList still to come
  std::vector<std::pair<qsizetype, qsizetype>> cu8Rows;  // offset and length in `list` of each FragListFileCu8 row
  std::int64_t pathsListed = 0;
  // Starts below any percentage, so the first row with a percentage of zero or more always shows
  // progress.
  int previousP = -1;
  QString row;
  const auto walkRow = [&](double i) {
    if (run.yieldStops()) return false;
    if (count != 0) {
      const int p = progressPercent(i, count);
      // Progress is redrawn only when the whole percentage rises, not once per row.
      if (p > previousP)
        host.showProgress(static_cast<float>(i / count),
                          QStringLiteral("碎片分析 ") + spacedDecimalText(p) + QLatin1Char('%'));
      previousP = p;
    }
    const auto r = static_cast<std::size_t>(i);
    FragRowValues v = rowValues(table, r);
    if (!isKeptFragment(v, in.keepBound)) return true;  // takes no serial
    if (run.yieldStops() || run.yieldStops()) return false;
    // The serial is the number of rows kept before this one, so the first kept row gets 0; the
    // count only grows below, once the row is printed.
    const double serial = static_cast<double>(run.counts.FragRowCount);
    v.End = fragEndSectorAfter(v);
    table.FragEndSector[r] = v.End;
    table.FragSerial[r] = serial;
    if (run.yieldStops()) return false;
    run.counts.addPages(v.First, v.Last);
    if (holdsPage32(v)) {
      if (run.yieldStops()) return false;
      const QString path = page32.pathAt(page32Sector(v));
      ++pathsListed;
      run.PathList += pathListLine(in.variant, path, v.First, v.Last, v.Start, serial, v.FileId);
    }
    if (isDatabaseFileStart(v)) ++run.counts.DbFileCount;
    // The same string is reused for every row, keeping its capacity.
    row.resize(0);
    run.keys.appendScrambledRow(row, fragRowFields(v, serial, run.keys.ColumnOffsets));
    ++run.counts.FragRowCount;
    // An offset rather than a pointer, because later prints may move the buffer, and offsets stay
    // valid when bytes are appended.
    const qsizetype at = list.size();
    list.print(row);
    if (in.cu8Rows && startsOnMultipleOf8(v.Start)) {
      if (run.yieldStops()) return false;
      cu8Rows.emplace_back(at, list.size() - at);  // the same bytes, serial included
    }
    return true;
  };
  // Rows above the table's bound do not exist.
  BySectorReportResult result;
  static_cast<ReportResult&>(result) = run.walkRows(std::min(count, static_cast<double>(FRAG_TABLE_BOUND)), walkRow);
  result.pathsListed = pathsListed;
  page32.close();
  // An incomplete report must neither replace files of the same names nor pass for a complete one.
  if (result.end == ReportEnd::CutShort) return result;

  const QString summary = run.showSummary(names.FragListFile, names.FragSaltFile);
  if (const Page32Reader::UnreadPaths& unread = page32.unreadPaths(); unread.empty + unread.partial > 0) {
    QString said = host.statusText();
    if (unread.empty > 0) said += page32UnreadText(unread.empty, unread.firstError);
    if (unread.partial > 0) said += page32PartlyReadText(unread.partial, unread.firstError);
    host.setStatusText(said);
  }
  run.yieldStops();
  // The PathList goes after every row and is left empty in the run.
  list.print(run.keys.scramble(std::exchange(run.PathList, QString())));
  Cp936Text salt;
  salt.print(saltFileContent(run.keys.SaltText, summary, in.startSectorText, in.endSectorText, in.text62, in.text61));

  const QByteArray& listBytes = list.bytes();
  std::vector<ReportFile> files{reportFile(names.FragListFileCu8, {}), reportFile(names.FragListFile, listBytes),
                                reportFile(names.FragSaltFile, salt.bytes())};
  // The Cu8 file is rebuilt from slices of the list bytes, so `list` must not change between here
  // and writeFiles.
  files[0].pieces.clear();
  files[0].pieces.reserve(cu8Rows.size());
  for (const auto& [at, size] : cu8Rows) files[0].pieces.emplace_back(listBytes.constData() + at, size);
  // Frees the offsets' memory before the write, since the slices no longer need them.
  std::vector<std::pair<qsizetype, qsizetype>>().swap(cu8Rows);
  result.end = run.writeFiles(files, ops);
  return result;
}

}  // namespace fendral
