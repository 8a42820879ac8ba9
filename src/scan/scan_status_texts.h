#pragma once
// Status box texts of the by-sector scan about its source.
#include <QString>

namespace fendral {

// reason: the device layer's "<path>: <reason>".
QString sourceNotOpenedText(const QString& reason);
// A read that met the end of the source before the end sector.
QString sourceEndsText(const QString& source, double sector);
QString faultyChunksText(int chunks, const QString& firstError);

}  // namespace fendral
