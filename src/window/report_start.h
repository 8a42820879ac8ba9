#pragma once
// The window at the start of a fragment report: its start text in the status
// box, the analysis bar shown at 0 of 0 to 1 and its label "碎片分析".
namespace fendral {

class dfgh;

void showReportStart(dfgh& w);
// Only the analysis bar at 0 of 0 to 1 and its label "碎片分析", both shown.
void showAnalysisBar(dfgh& w);

}  // namespace fendral
