/*
 * Holds the window steps that both scan roads share, each a free function on the window it is
 * given. A road resets progress and arms its timer. On the tick it shows the waiting notice,
 * sweeps through scanSourceBox and takes its source tag; when nothing was swept it ends without a
 * report.
 */
#include "window/road_steps.h"

#include "window/dfgh.h"
#include "window/list_headers.h"
#include "window/road_texts.h"
#include "window/window_texts.h"

namespace fendral {

namespace {

// CaptionTag stands at characters 20 to 30 of the caption.
constexpr int kCaptionTagAt = 19;
// Starting at index 19 with length 11, mid takes indices 19 to 29. A caption of 19 characters or
// fewer gives an empty tag.
constexpr int kCaptionTagLength = 11;
// "\\.\" in front of "PhysicalDrive" and the number.
constexpr int kDevicePrefixLength = 4;

}  // namespace

void resetRoadProgress(dfgh& w) {
  w.Label3.setText(QStringLiteral("扫描进度："));
  w.Label4.setText(QStringLiteral("碎片分析："));
  w.ProgressBar1.setValue(0);
  w.ProgressBar2.setValue(0);
}

void armRoad(dfgh& w, Timer& own, Timer& other) {
  own.setEnabled(true);
  other.setEnabled(false);
  w.Command6.setEnabled(false);
  w.Command800.setEnabled(false);
  w.Image2.setVisible(false);
  w.Text7.setVisible(true);
}

void beginRoadTick(dfgh& w) {
  w.Text7.setText(waitingNoticeText(windowTexts().waitingRequest));
  w.BuildHiddenStrings();
}

bool scanSourceBox(dfgh& w, const std::function<bool(const QString& source)>& scan) {
  bool swept = false;
  if (!w.Text3.text().isEmpty()) {
    setFragmentListHeaders(w.aserty);
    swept = scan(w.Text3.text());
  }
  // Taken even when the source box was empty and no scan ran.
  w.CaptionTag = w.caption.text().mid(kCaptionTagAt, kCaptionTagLength);
  return swept;
}

void takeSourceTag(dfgh& w, const QString& devicePath) {
  if (!devicePath.isEmpty()) w.Text33.setText(sourceTagAfter(w, devicePath));
}

QString sourceTagAfter(const dfgh& w, const QString& devicePath) {
  // "\\.\PhysicalDrive1" minus its 4 leading characters leaves "PhysicalDrive1". An empty path
  // keeps the tag box as it stands.
  return devicePath.isEmpty() ? w.Text33.text() : devicePath.mid(kDevicePrefixLength);
}

void endWithoutReport(dfgh& w) {
  if (w.Text3.text().isEmpty()) w.Text7.setText(noSourceText());
  w.Text9.setEnabled(true);
  w.Text11.setEnabled(true);
}

}  // namespace fendral
