#pragma once
// The by-sector scan's input boxes as texts, how they become the scan's
// numbers, and the refusals that stop a scan before it touches anything.
#include <QString>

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

// The status text that refuses the scan; empty when the sweep can run.
QString refuseScanBoxes(const ScanBoxes& boxes);

}  // namespace fendral
