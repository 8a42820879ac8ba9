#pragma once
// Status box texts of the by-sector scan about its source.
#include <QString>

namespace fendral {

// reason: the device layer's "<path>: <reason>".
QString sourceNotOpenedText(const QString& reason);
// The source ended at `sector`, before the sweep's end sector: the sectors
// between were not there to scan (no damage, unlike a failed read).
QString sourceEndsText(const QString& source, double sector, double endSector);
QString faultyChunksText(int chunks, const QString& firstError);

}  // namespace fendral
