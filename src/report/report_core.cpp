/*
 * Implements the per-run parts of a report: the status-box summary, the batch write and the
 * scrambled rows. showSummary keeps its head and names lines in filesShown_. When the batch fails,
 * writeFiles cuts exactly those lines out of the status box and leaves the counts line standing.
 */
#include "report/report_core.h"

#include "report/report_texts.h"

namespace fendral {

ReportRun::ReportRun(ReportHost& h, const QString& CaptionTag, ReportExporter exporter)
    : host(h), keys(MakeReportKeys(CaptionTag, reportKeyConstants(exporter))) {}

QString ReportRun::showSummary(const QString& FragListFile, const QString& FragSaltFile) {
  const SummaryPieces pieces = reportSummaryPieces();
  const QString head = summaryHeadText(pieces);
  const QString names = summaryNamesText(FragListFile, FragSaltFile);
  const QString tail = summaryCountsText(pieces, counts.DbFileCount, counts.FragPageTotal, counts.FragRowCount);
  host.setStatusText(head);
  host.setStatusText(host.statusText() + names);
  host.yieldStops();  // the summary is written whole even when the window closes now
  host.setStatusText(host.statusText() + tail);
  filesShown_ = head + names;
  return head + names + tail;
}

ReportEnd ReportRun::writeFiles(const std::vector<ReportFile>& files, FileOps& ops) {
  if (const auto fault = writeReportFiles(files, ops)) {
    // The counts stay: the analysis ran, only its files are missing.
    if (!filesShown_.isEmpty()) {
      QString status = host.statusText();
      // Only the first match is removed. If something rewrote the box during the summary's yield
      // and the text is no longer there, the box is left as it is.
      if (const qsizetype at = status.indexOf(filesShown_); at >= 0)
        host.setStatusText(status.remove(at, filesShown_.size()));
    }
    host.filesNotWritten(*fault);
    return ReportEnd::FilesNotWritten;
  }
  return ReportEnd::Written;
}

void ReportRun::appendRow(Cp936Text& list, std::span<const double> fields) {
  // rowText_ is reused for every row, so its capacity carries over between calls.
  rowText_.resize(0);
  keys.appendScrambledRow(rowText_, fields);
  list.append(rowText_);
  ++counts.FragRowCount;
}

ReportFile reportFile(const QString& name, QByteArrayView bytes) {
  return {name, reportFilePath(name), {bytes}};
}

}  // namespace fendral
