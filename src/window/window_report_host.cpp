#include "window/window_report_host.h"

#include <QDir>

#include <new>

#include "report/report_texts.h"
#include "window/dfgh.h"

namespace fendral {

WindowReportHost::WindowReportHost(dfgh& w) : WindowReportHost(w, w.ProgressBar2, w.Label4) {}

bool WindowReportHost::yieldStops() {
  w_.Yield();
  return w_.closing;
}

QString WindowReportHost::statusText() const { return w_.Text7.text(); }

void WindowReportHost::setStatusText(const QString& text) { w_.Text7.setText(text); }

void WindowReportHost::showProgress(float barValue, const QString& label) {
  bar_.setValue(barValue);
  label_.setText(label);
}

void WindowReportHost::filesNotWritten(const ReportFileFault& fault) {
  // First, above the summary's counts (the report took back its lines naming the
  // files). The window goes on; files of earlier batches stay as they are.
  const QString path = QDir::toNativeSeparators(fault.path);
  w_.Text7.setText(reportFilesNotWrittenText(path, fault.reason) + QStringLiteral("\r\n") + w_.Text7.text());
  if (w_.showMessage)
    w_.showMessage(QStringLiteral("fendral"), QStringLiteral("报告文件无法创建：%1\n%2")
                                                  .arg(path, fault.reason));
}

void reportWithinMemory(dfgh& w, ReportResult& result, const std::function<void()>& run) {
  try {
    run();
  } catch (const std::bad_alloc&) {
    // The status box may name files of this report, or say that it runs: neither holds.
    w.Text7.setText(reportMemoryText());
    if (w.showMessage) w.showMessage(QStringLiteral("fendral"), reportMemoryText());
    result.end = ReportEnd::FilesNotWritten;
  }
}

bool endReport(dfgh& w, const ReportResult& result, std::int64_t pathsListed, SectorBoxes boxes) {
  if (pathsListed > 0 && w.variant() != Variant::Sector2026Wide) w.Text48 = QStringLiteral("ok");
  if (boxes == SectorBoxes::Enable) {
    w.Text9.setEnabled(true);
    w.Text11.setEnabled(true);
  }
  switch (result.end) {
    case ReportEnd::Written: return true;
    case ReportEnd::Refused: return false;  // nothing was walked, the status box says why
    case ReportEnd::FilesNotWritten:
      // Neither label may say the analysis finished; the status box and the message say which file and why.
      w.Label3.setText(QStringLiteral("扫描分析报告没有写入"));
      w.Label4.setText(QStringLiteral("碎片分析报告没有写入"));
      return false;
    case ReportEnd::CutShort:
      // Nothing is written: an incomplete report must not pass for a complete one.
      w.Text7.setText(reportCutShortText(result.rowsDone, result.rowCount));
      return false;
  }
  return false;
}

}  // namespace fendral
