/*
 * Routes Qt warnings into the list of the newest live CapturedWarnings through a file-level
 * pointer. Each catcher saves the previous handler and pointer when constructed and restores both
 * when destroyed, so catchers must end in the reverse order of their start.
 */
#include "support/captured_warnings.h"

#include <utility>

namespace fendral::test {

namespace {

QStringList* activeTexts = nullptr;

void capture(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg && activeTexts) activeTexts->append(text);
}

}  // namespace

CapturedWarnings::CapturedWarnings()
    : previous_(qInstallMessageHandler(capture)), outerTexts_(std::exchange(activeTexts, &texts_)) {}

CapturedWarnings::~CapturedWarnings() {
  activeTexts = outerTexts_;
  qInstallMessageHandler(previous_);
}

}  // namespace fendral::test
