// ok102022_Click: the by-sector report wired to the boxes it reads and the
// controls it writes.
#include "report/by_sector_report.h"
#include "report/report_texts.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/sector_road/sector_road.h"
#include "window/window_report_host.h"
#include "window/window_texts.h"

namespace fendral {

void SectorRoad::ok102022_Click() {
  const WindowTexts& texts = windowTexts();
  w_.Text7.setText(fragmentAnalysisStartText(texts.addressee, texts.contactLine));
  w_.ProgressBar2.setVisible(true);
  w_.ProgressBar2.setMinimum(0);
  w_.ProgressBar2.setMaximum(1);
  w_.ProgressBar2.setValue(0);
  w_.Label4.setVisible(true);
  w_.Label4.setText(QStringLiteral("碎片分析"));
  BySectorReportInputs in;
  in.variant = w_.variant();
  in.CaptionTag = w_.CaptionTag;
  in.sourceText = w_.Text3.text();
  in.keepBound = leadingNumber(w_.Text9.text());
  in.cu8Rows = leadingNumber(w_.Text52.text()) != 8;
  in.batchText = w_.Text57.text();
  in.minPageNoText = w_.Text50.text();
  in.sourceTagText = w_.Text33.text();
  in.startSectorText = w_.Text11.text();
  in.endSectorText = w_.Text9.text();
  in.text62 = w_.Text62.text();
  in.text61 = w_.Text61.text();
  report(in);
}

void SectorRoad::report(const BySectorReportInputs& in) {
  ++reportsBegun;
  WindowReportHost host(w_);
  const BySectorReportResult result = runBySectorReport(*w_.frags, in, w_.tree(), host);
  if (result.pathsListed > 0 && in.variant != Variant::Sector2026Wide) w_.Text48 = QStringLiteral("ok");
  w_.Text9.setEnabled(true);
  w_.Text11.setEnabled(true);
  if (result.end == ReportEnd::CutShort) {
    // Nothing of this batch is written: an incomplete report must not pass for a complete one.
    w_.Text7.setText(reportCutShortText(result.rowsDone, result.rowCount));
    return;
  }
  w_.ProgressBar1.setValue(1);
  w_.ProgressBar2.setValue(1);
  w_.Label3.setText(QStringLiteral("扫描完成 ") + QStringLiteral("100%"));
  w_.Label4.setText(QStringLiteral("碎片分析 ") + QStringLiteral("100%"));
}

}  // namespace fendral
