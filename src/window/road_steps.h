#pragma once
// The steps both scan roads take alike: the by-sector road (raw) and the
// by-cluster road (tu) differ only in their scanner and their report.
#include <QString>

#include <functional>

namespace fendral {

class dfgh;
class Timer;

// The scan buttons' first step: both progress labels to their prompts, both bars to 0.
void resetRoadProgress(dfgh& w);

// A scan button with a source: arms the road's timer and disarms the other,
// disables both scan buttons, shows the status box over the picture.
void armRoad(dfgh& w, Timer& own, Timer& other);

// The first steps of a road's timer tick: the waiting notice, the hidden strings.
void beginRoadTick(dfgh& w);

// Command100_Click and tu1_Click: when the source box holds a source, the run
// list gets its headers and `scan` sweeps it; CaptionTag is taken from the
// caption in every case. Returns what `scan` returned, false when it did not run.
bool scanSourceBox(dfgh& w, const std::function<bool(const QString& source)>& scan);

// SourceTag (Text33) from DevicePath (Text27, as it stood when the road's
// sweep began) without its "\\.\", when a physical drive was chosen.
void takeSourceTag(dfgh& w, const QString& devicePath);
// The SourceTag that takeSourceTag leaves, without taking it.
QString sourceTagAfter(const dfgh& w, const QString& devicePath);

// The end of a road whose sweep did not run over the source: no report (an old
// table must not pass for this scan's result); an empty source box is said,
// any other reason stays in the status box; the sector boxes come back.
void endWithoutReport(dfgh& w);

}  // namespace fendral
