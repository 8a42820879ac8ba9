#pragma once
// The by-sector scan's input boxes as texts, how they become the scan's
// numbers, and the refusals that stop a scan before it touches anything.
#include <QString>

#include <cstdint>
#include <optional>

#include "scan/scan_inputs.h"

namespace fendral {

struct ScanBoxes {
  QString LookAheadPages;   // Text59
  QString MinFragSpan;      // Text56
  QString SectorAlign;      // Text52
  QString MaxFileId;        // Text34
  QString ScanEndSector;    // Text9
  QString DeviceSectors;    // Text10
  QString ScanStartSector;  // Text11
  QString MinPageNo;        // Text50
  QString MaxPageNo;        // Text51
};

// Leading numbers, except the page bounds: the whole text as a number, NaN
// when it is none. Rounding to whole numbers is the plan's (planScan).
ScanInputs scanInputsOf(const ScanBoxes& boxes);

// The status text that refuses the scan for its own inputs; empty when the
// sweep can run with them. The sector range, which the source choice sets,
// is refuseScanRange's.
QString refuseScanBoxes(const ScanBoxes& boxes);
// The status text that refuses the scan for its sector range (the end box and
// the source's size); empty when the sweep can run over it. Asked once the
// source is open, with what it measures (sourceBytes, refuseSourceSize): a
// source the choice could not size because it cannot be opened (a FIFO, a
// folder, a missing file) is said as such, not by its range.
QString refuseScanRange(const ScanBoxes& boxes, std::optional<std::uint64_t> sourceBytes);

// The refusal of a sweep, either road, for the size of its open source: one
// that measures less than a sector holds nothing to scan; a size box
// (DeviceSectors) that gives no sector although the source has some (a
// device typed as a path, which the image dialog sizes 0) would bound the
// sweep to nothing, or to its first chunk, and end as complete. sourceBytes:
// what the source measures, nullopt when it cannot be measured. Empty when
// the sweep can run.
QString refuseSourceSize(double deviceSectors, std::optional<std::uint64_t> sourceBytes);

// How a sweep's page test takes its file-id limit. File ids start at 1.
enum class FileIdLimit {
  Below,  // the by-sector test: ids below the limit, rounded, so 1 lets none through
  UpTo,   // the by-cluster test: ids up to and including the limit
};

// The file-id limit box of a sweep, as text and as the limit the sweep takes
// from it. Empty, or a limit that lets no file id through, the road would end
// with a complete-looking report of no fragment; the refusal text, empty when
// the limit can be used.
QString refuseMaxFileId(const QString& text, double limit, FileIdLimit rule);

}  // namespace fendral
