/*
 * Sets the window up for the start of a report: the status box gets the start text built from the
 * window texts, then the analysis bar and its label are shown.
 */
#include "window/report_start.h"

#include "report/report_texts.h"
#include "window/dfgh.h"
#include "window/window_texts.h"

namespace fendral {

void showReportStart(dfgh& w) {
  const WindowTexts& texts = windowTexts();
  w.Text7.setText(fragmentAnalysisStartText(texts.addressee, texts.contactLine));
  showAnalysisBar(w);
}

void showAnalysisBar(dfgh& w) {
  w.ProgressBar2.setVisible(true);
  w.ProgressBar2.setMinimum(0);
  // A maximum of 1 lets a finished report mark the bar full with setValue(1).
  w.ProgressBar2.setMaximum(1);
  w.ProgressBar2.setValue(0);
  w.Label4.setVisible(true);
  w.Label4.setText(QStringLiteral("碎片分析"));
}

}  // namespace fendral
