#pragma once
// A report's surroundings in the window: its progress bar and label (the
// analysis bar unless it says otherwise), the status box, the yield that stops
// when the window closes, the message box.
#include <cstdint>
#include <functional>

#include "report/report_core.h"

namespace fendral {

class Control;
class ProgressBar;
class dfgh;

class WindowReportHost : public ReportHost {
 public:
  explicit WindowReportHost(dfgh& w);
  WindowReportHost(dfgh& w, ProgressBar& bar, Control& label) : w_(w), bar_(bar), label_(label) {}
  bool yieldStops() override;
  QString statusText() const override;
  void setStatusText(const QString& text) override;
  void showProgress(float barValue, const QString& label) override;
  void filesNotWritten(const ReportFileFault& fault) override;

 private:
  dfgh& w_;
  ProgressBar& bar_;
  Control& label_;
};

// Runs a report, which sets `result`. The memory of its files, which the rows
// of the table size, may be more than the system gives: then none of them is
// written, the status box and a message say so, and `result` ends as one whose
// files were not written.
void reportWithinMemory(dfgh& w, ReportResult& result, const std::function<void()>& run);

// The window after a report: Text48 as the path reader of the variant leaves
// it, the sector boxes enabled again (unless the report leaves them), a report
// cut short said in the status box, files not written said in both progress
// labels. Returns whether the report ran to its end with its files in place.
enum class SectorBoxes { Enable, Leave };
bool endReport(dfgh& w, const ReportResult& result, std::int64_t pathsListed, SectorBoxes boxes = SectorBoxes::Enable);

}  // namespace fendral
