#pragma once
// The by-sector road and its own state: the scan button arms the one-shot
// timer raw; raw_Timer runs the sweep through Command100_Click, makes the
// report of what the sweep left in the table and brings the window back to idle.
#include <QString>
#include <QStringList>

#include "scan/frag_table.h"
#include "scan/scan_inputs.h"
#include "scan/scan_outcome.h"
#include "sources/disk_access.h"

namespace fendral {

class dfgh;

class SectorRoad {
 public:
  explicit SectorRoad(dfgh& w);

  void Command800_Click();
  void raw_Timer();
  void Command100_Click();
  QString ScanSectorFragments(const QString& source);
  void ok102022_Click();

  // How the last sweep ended.
  ScanOutcome lastScanOutcome;
  // The scan's own access to its source: sector reads made while it runs go
  // through the window's `disk` and can neither end nor move it.
  DiskAccess scanDisk;
  // A batch is handed over when FragCount exceeds this; tests make it small.
  int fragBatchLimit = FRAG_BATCH_LIMIT;
  // Reports begun since the window was made. Every report that starts while a
  // sweep runs is a batch hand-over, so the road counts the batches its sweep
  // handed over from this, not from the batch box the keyboard can reach.
  int reportsBegun = 0;

 private:
  // The boxes a sweep's reports work on, taken when the sweep starts: a source
  // chosen while it runs must neither rename nor cut the reports of this one.
  struct SweepBoxes {
    QString source, startSector, endSector, align, minPageNo, sourceTag;
  };
  SweepBoxes boxesNow() const;
  // The longest name of every report the sweep of `plan` may write, from the
  // boxes it took.
  QStringList reportNamesAhead(const ScanPlan& plan) const;
  // The rows stored since the last hand-over as batch `batch`: its number and
  // the sectors of the hand-over into their boxes, then its report.
  void reportBatch(const QString& batch);
  // The report of the table's rows as those boxes give them, under the batch
  // text and the sectors of the last hand-over.
  void reportOf(const SweepBoxes& boxes, const QString& batchText, const QString& text62, const QString& text61);
  // Command100_Click's work: true when the sweep went over the source.
  bool scanFromSourceBox();
  // The report a swept source still needs after `batches` hand-overs, and the
  // status of one that was not swept.
  void reportAfterSweep(bool swept, int batches);

  dfgh& w_;
  bool scanRunning_ = false;
  SweepBoxes sweep_;
  // The batches of this road whose report files were not written, as numbers.
  QStringList unwrittenBatches_;
};

}  // namespace fendral
