#pragma once
// Status box texts of the by-sector scan about its source.
#include <QString>

#include <cstdint>

#include "sources/unreadable_sectors.h"

namespace fendral {

// reason: the device layer's "<path>: <reason>".
QString sourceNotOpenedText(const QString& reason);
// The source ended at `sector`, before the sweep's end sector: the sectors
// between were not there to scan (no damage, unlike a failed read).
QString sourceEndsText(const QString& source, double sector, double endSector);
// The sweep's start lies at or beyond the end of the source, which has
// `sectors` sectors: no sector was scanned.
QString startBeyondSourceText(const QString& source, double sectors, double startSector);
QString faultyChunksText(int chunks, const QString& firstError);
// The sectors that could not be read, or were skipped in a bad area: how
// many, the first ranges of them, those of them never tried (skipped, a
// subset), and why the first read failed.
QString unreadableSectorsText(const UnreadableSectors& sectors, const QString& firstError,
                              const UnreadableSectors& skipped = {});
// Their first ranges ("扇区 a–b、扇区 c"), and how many there are when not all are named.
QString unreadableRangesText(const UnreadableSectors& sectors);
// The memory of a sweep's chunks (chunkBytes each) could not be had. stoppedAt:
// the sector of the chunk the sweep stopped at, below 0 when it swept none.
// byLookAhead: the look-ahead box sizes the chunk, and a smaller one needs less.
QString sweepMemoryText(std::int64_t chunkBytes, double stoppedAt, bool byLookAhead);

// The older listers: the volume could not be measured, or no image file was chosen.
QString sourceSizeUnknownText();
// The older listers: probes whose read failed; what they found is listed.
QString failedProbesText(std::int64_t probes, const QString& firstError);
// The older listers: a page needed a run entry beyond the last index.
QString runEntriesFullText(std::int64_t lastIndex, double sector);
// The older listers: the memory of their run entries could not be had.
QString listerMemoryText();

}  // namespace fendral
