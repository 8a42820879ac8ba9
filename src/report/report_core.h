#pragma once
// What every fragment report shares, without the window: the surroundings it
// runs in (progress, yields, stopping, the status box), its keys, its counts,
// the summary lines and the batch of files written whole. Each report is one
// file for its differences on top of this.
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "report/cp936_text.h"
#include "report/report_batch.h"
#include "report/report_key_constants.h"
#include "report/report_keys.h"
#include "report/report_names.h"

namespace fendral {

// What a report needs from the window it runs in.
class ReportHost {
 public:
  virtual ~ReportHost() = default;
  // Yields to the message loop; true when the report must stop there.
  virtual bool yieldStops() = 0;
  virtual QString statusText() const = 0;
  virtual void setStatusText(const QString& text) = 0;
  // The report's progress bar and its label.
  virtual void showProgress(float barValue, const QString& label) = 0;
  // The files of the batch could not be written: none of them replaced an earlier one.
  virtual void filesNotWritten(const ReportFileFault& fault) = 0;
};

// The counts of one report run (64-bit: page counts of 600,002 rows can pass 2^31).
struct ReportCounts {
  std::int64_t FragRowCount = 0;
  std::int64_t FragPageTotal = 0;
  std::int64_t DbFileCount = 0;
  // Last - First + 1 when the fragment has pages.
  void addPages(double First, double Last) {
    if (Last - First >= 0) FragPageTotal += static_cast<std::int64_t>(Last - First + 1);
  }
};

enum class ReportEnd {
  Written,          // every file of the batch is in place
  CutShort,         // stopped at a yield: nothing of the batch was written
  FilesNotWritten,  // a file could not be written: none replaced an earlier one
  Refused,          // inputs the report cannot work on: nothing was written, the status box says why
};

struct ReportResult {
  ReportEnd end = ReportEnd::Written;
  double rowsDone = 0;  // rows walked before the report stopped
  double rowCount = 0;
};

// One call of a report: its keys, drawn at the start, its counts and PathList.
class ReportRun {
 public:
  ReportRun(ReportHost& host, const QString& CaptionTag, ReportExporter exporter);

  ReportHost& host;
  const ReportKeys keys;
  ReportCounts counts;
  QString PathList;
  std::int64_t pathsListed = 0;  // lines of PathList: pages 32 read for their path

  bool yieldStops() { return host.yieldStops(); }

  // Rows 0 to lastRow (the index type of the table, read once), one call of
  // `row(i)` each; stops at the first that returns false (a yield that stopped
  // the report). The result tells how far it came.
  template <class RowFn>
  ReportResult walkRows(double lastRow, RowFn&& row) {
    ReportResult r{ReportEnd::Written, 0, lastRow + 1 > 0 ? lastRow + 1 : 0};
    for (double i = 0; i <= lastRow; ++i) {
      if (!row(i)) {
        r.end = ReportEnd::CutShort;
        return r;
      }
      r.rowsDone = i + 1;
    }
    return r;
  }

  // The summary into the status box in its three writes, a yield after the
  // second; returns the summary as this report wrote it, for the salt file
  // (whatever else wrote into the box during the yield).
  QString showSummary(const QString& FragListFile, const QString& FragSaltFile);

  // Writes the batch all or none; on failure the summary's lines that name the
  // files as written are taken out of the status box and the host is told.
  ReportEnd writeFiles(const std::vector<ReportFile>& files, FileOps& ops = systemFileOps());

  // A kept row's fields scrambled (ReportKeys::appendScrambledRow) at the end
  // of list, with nothing between it and the row before; FragRowCount counts it.
  void appendRow(Cp936Text& list, std::span<const double> fields);

 private:
  QString rowText_;
  QString filesShown_;  // the summary's first lines: the analysis finished, the files' names
};

// The file of a report name with its content in one piece.
ReportFile reportFile(const QString& name, QByteArrayView bytes);

}  // namespace fendral
