// The by-sector road: the scan button arms the one-shot timer raw; raw_Timer
// runs the sweep through Command100_Click, makes the report of what the sweep
// left in the table and brings the window back to idle.
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/list_headers.h"
#include "window/road_end.h"
#include "window/road_guard.h"
#include "window/road_texts.h"
#include "window/window_texts.h"

namespace fendral {

namespace {

// CaptionTag stands at characters 20 to 30 of the caption.
constexpr int kCaptionTagAt = 19;
constexpr int kCaptionTagLength = 11;
// "\\.\" in front of "PhysicalDrive" and the number.
constexpr int kDevicePrefixLength = 4;

}  // namespace

void dfgh::Command800_Click() {
  if (roadRunning_) return;
  Label3.setText(QStringLiteral("扫描进度："));
  Label4.setText(QStringLiteral("碎片分析："));
  ProgressBar1.setValue(0);
  ProgressBar2.setValue(0);
  if (!Text3.text().isEmpty()) {
    Command100.setVisible(true);
    raw.setEnabled(true);
    tu.setEnabled(false);
    Command6.setEnabled(false);
    Command800.setEnabled(false);
    Image2.setVisible(false);
    Text7.setVisible(true);
  }
  // Also without a source: these come back only when a later road ends.
  Text9.setEnabled(false);
  Text11.setEnabled(false);
  Command7.setEnabled(false);
}

void dfgh::raw_Timer() {
  // While a scan runs the timer stays armed, so this road starts once that one has ended.
  if (roadRunning_ || closing) return;
  RoadGuard guard(roadRunning_);
  Text7.setText(waitingNoticeText(windowTexts().waitingRequest));
  BuildHiddenStrings();
  tu.setEnabled(false);
  raw.setEnabled(false);
  tu1.setVisible(false);
  if (Text3.text().isEmpty()) Text3.setText(Combo1.text());
  const int reportsBefore = reportsBegun_;
  const bool swept = scanFromSourceBox();
  const int batches = reportsBegun_ - reportsBefore;
  // The scan and any report stopped at their last yield; the view ends the program.
  if (closing) return;
  if (!Text27.text().isEmpty()) Text33.setText(Text27.text().mid(kDevicePrefixLength));
  reportAfterSweep(swept, batches);
  if (closing) return;
  Command7.setEnabled(true);
  Command100.setVisible(true);
  Command800.setEnabled(true);
  Command6.setEnabled(true);
}

void dfgh::Command100_Click() {
  if (roadRunning_) return;
  RoadGuard guard(roadRunning_);
  scanFromSourceBox();
}

bool dfgh::scanFromSourceBox() {
  bool swept = false;
  if (!Text3.text().isEmpty()) {
    setFragmentListHeaders(aserty);
    ScanSectorFragments(Text3.text());
    swept = lastScanOutcome.swept();
  }
  CaptionTag = caption.text().mid(kCaptionTagAt, kCaptionTagLength);
  return swept;
}

void dfgh::reportAfterSweep(bool swept, int batches) {
  if (!swept) {
    // Refused inputs and an unopened source keep their reason in the status box.
    if (Text3.text().isEmpty()) Text7.setText(noSourceText());
    Text9.setEnabled(true);
    Text11.setEnabled(true);
    return;
  }
  const ScanOutcome outcome = lastScanOutcome;
  bool reported = true;
  switch (roadEndReport(batches, frags->FragCount)) {
    case RoadEndReport::Final:
      // The file names carry the batch text: the scan's own "0", whatever was typed meanwhile.
      Text57.setText(QStringLiteral("0"));
      ok102022_Click();
      break;
    case RoadEndReport::RemainingRows: {
      const auto last = static_cast<std::size_t>(frags->FragCount);
      Text57.setText(spacedDecimalText(batches + 1));
      Text61.setText(spacedDecimalText(frags->FragEndSector[last]));
      Text62.setText(spacedDecimalText(frags->FragStartSector[0]));
      ok102022_Click();
      break;
    }
    case RoadEndReport::None:
      // The last batch's summary stands in the status box, the scan's own text after it.
      Text9.setEnabled(true);
      Text11.setEnabled(true);
      reported = false;
      break;
  }
  if (closing || !reported) return;
  if (outcome.kind == ScanOutcome::Kind::ReadErrors)
    Text7.setText(Text7.text() + QStringLiteral("\r\n") + outcome.text);
}

}  // namespace fendral
