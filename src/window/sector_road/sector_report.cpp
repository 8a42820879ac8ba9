// ok102022_Click: the by-sector report wired to the boxes it reads and the
// controls it writes.
#include "report/by_sector_report.h"
#include "report/report_names.h"
#include "report/report_texts.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/report_start.h"
#include "window/road_steps.h"
#include "window/sector_road/sector_road.h"
#include "window/window_report_host.h"

namespace fendral {

// Reports on the boxes as they stand now and on the batch and sectors typed in Text57, Text62 and
// Text61. reportBatch, by contrast, uses the boxes taken when the sweep began.
void SectorRoad::ok102022_Click() {
  showReportStart(w_);
  reportOf(boxesNow(), w_.Text57.text(), w_.Text62.text(), w_.Text61.text());
}

void SectorRoad::reportBatch(const QString& batch) {
  // The end sector of the last stored row (index FragCount) and the start sector of row 0 bound
  // the batch. roadEndReport chooses RemainingRows only when FragCount is 0 or more.
  const QString end = spacedDecimalText(w_.frags->FragEndSector[static_cast<std::size_t>(w_.frags->FragCount)]);
  const QString start = spacedDecimalText(w_.frags->FragStartSector[0]);
  w_.Text57.setText(batch);
  w_.Text61.setText(end);
  w_.Text62.setText(start);
  showReportStart(w_);
  reportOf(sweep_, batch, start, end);
}

// The order matches SweepBoxes: source, startSector (Text11), endSector (Text9), align, minPageNo
// and sourceTag.
SectorRoad::SweepBoxes SectorRoad::boxesNow() const {
  return {w_.Text3.text(), w_.Text11.text(), w_.Text9.text(), w_.Text52.text(), w_.Text50.text(), w_.Text33.text()};
}

QStringList SectorRoad::reportNamesAhead(const ScanPlan& plan) const {
  // The shortest batch text keeps most of a long source in the names, the
  // longest makes the longest names. Hand-overs carry the tag the sweep began
  // with, the road's last report the one the road takes after it.
  QStringList batches{QStringLiteral("0")};
  // These are the sectors of whole chunks. With lastChunk() at 2, this is three chunks of
  // SCAN_CHUNK_SECTORS each.
  const double sweptSectors = static_cast<double>(plan.lastChunk() + 1) * SCAN_CHUNK_SECTORS;
  // When lastBatchNo gives 0 or less, only the batch text "0" is checked.
  if (const double last = lastBatchNo(sweptSectors, fragBatchLimit); last > 0) batches << spacedDecimalText(last);
  QStringList names;
  // Two tags times at most two batch texts gives at most four names to check.
  for (const QString& tag : {sweep_.sourceTag, sourceTagAfter(w_, w_.Text27.text())})
    for (const QString& batch : batches)
      names << longestReportName(bySectorReportNames(w_.variant(), batch, sweep_.minPageNo,
                                                     MakeSourceName(sweep_.source), tag, *w_.fileOps));
  // With Text27 empty, the tag after the sweep is Text33 itself, which can equal the tag the sweep
  // took. Removing duplicates checks each name once.
  names.removeDuplicates();
  return names;
}

void SectorRoad::reportOf(const SweepBoxes& boxes, const QString& batchText, const QString& text62,
                          const QString& text61) {
  BySectorReportInputs in;
  in.variant = w_.variant();
  in.CaptionTag = w_.CaptionTag;
  in.sourceText = boxes.source;
  in.keepBound = leadingNumber(boxes.endSector);
  // Any alignment other than 8 sets cu8Rows; exactly 8 clears it.
  in.cu8Rows = leadingNumber(boxes.align) != 8;
  in.batchText = batchText;
  in.minPageNoText = boxes.minPageNo;
  in.sourceTagText = boxes.sourceTag;
  in.startSectorText = boxes.startSector;
  in.endSectorText = boxes.endSector;
  in.text62 = text62;
  in.text61 = text61;
  // Counted before the report runs, so the difference raw_Timer takes counts every hand-over,
  // including ones whose report then fails.
  ++reportsBegun;
  WindowReportHost host(w_);
  BySectorReportResult result;
  // The lambda assigns result only when runBySectorReport returns. Otherwise the checks below see
  // a default-built result.
  reportWithinMemory(w_, result, [&] { result = runBySectorReport(*w_.frags, in, w_.tree(), host, *w_.fileOps); });
  // Trimmed, so the list that batchesNotWrittenTexts joins holds bare numbers without surrounding
  // spaces.
  if (result.end == ReportEnd::FilesNotWritten) unwrittenBatches_ << batchText.trimmed();
  // When endReport returns false, the bars and labels keep whatever they showed. Only an accepted
  // report marks them full.
  if (!endReport(w_, result, result.pathsListed)) return;
  // Both bars have a maximum of 1 (the sweep's setup and showAnalysisBar), so 1 is full.
  w_.ProgressBar1.setValue(1);
  w_.ProgressBar2.setValue(1);
  w_.Label3.setText(QStringLiteral("扫描完成 ") + QStringLiteral("100%"));
  w_.Label4.setText(QStringLiteral("碎片分析 ") + QStringLiteral("100%"));
}

}  // namespace fendral
