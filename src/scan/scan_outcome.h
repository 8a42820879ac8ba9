#pragma once
// How the last by-sector scan ended, for the road that called it: whether the
// source was swept (so that the final report may follow) and what the scan
// said in the status box.
#include <QString>

namespace fendral {

struct ScanOutcome {
  enum class Kind {
    NotRun,      // no scan yet
    Complete,    // every chunk was read in full
    ReadErrors,  // swept, but some chunk reads failed: `text` says how many and the first error
    SourceEnded, // swept as far as the source goes, which ends before the end sector: `text` says where
    Refused,     // inputs the sweep cannot use: nothing was touched, `text` is in the status box
    NotOpened,   // the source could not be opened: nothing was touched, `text` is in the status box
    Stopped,     // the window was closing: the scan stopped, or did not start
    NoMemory,    // memory its boxes size could not be had: the scan stopped, `text` is in the status box
  };
  Kind kind = Kind::NotRun;
  // What the scan wrote into the status box (Text7); empty when it wrote
  // nothing. A report that replaces the status box after the scan (the final
  // report of raw_Timer) should be followed by it again.
  QString text;
  // Chunks whose read failed before the end sector.
  int faultyChunks = 0;

  // The sweep ran over the source, so the final report may follow.
  bool swept() const { return kind == Kind::Complete || kind == Kind::ReadErrors || kind == Kind::SourceEnded; }
};

}  // namespace fendral
