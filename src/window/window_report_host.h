#pragma once
// A report's surroundings in the window: the analysis bar and its label, the
// status box, the yield that stops when the window closes, the message box.
#include "report/report_core.h"

namespace fendral {

class dfgh;

class WindowReportHost : public ReportHost {
 public:
  explicit WindowReportHost(dfgh& w) : w_(w) {}
  bool yieldStops() override;
  QString statusText() const override;
  void setStatusText(const QString& text) override;
  void showProgress(float barValue, const QString& label) override;
  void filesNotWritten(const ReportFileFault& fault) override;

 private:
  dfgh& w_;
};

}  // namespace fendral
