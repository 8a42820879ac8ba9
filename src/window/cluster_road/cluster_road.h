#pragma once
// The by-cluster road and its own state: Command6 takes the sector range from
// a FAT32 boot sector, Command8 goes without it; both reset the tables and arm
// the one-shot timer tu, whose tick runs the cluster sweep through tu1_Click,
// then the by-cluster report, and brings the window back to idle.
#include <QString>
#include <QStringList>

#include "report/by_cluster_report.h"
#include "scan/cluster_sweep.h"
#include "scan/scan_outcome.h"
#include "sources/disk_access.h"

namespace fendral {

class dfgh;

class ClusterRoad {
 public:
  explicit ClusterRoad(dfgh& w);

  void Command6_Click();
  void Command8_Click();
  void tu_Timer();
  void tu1_Click();
  void tu22_Click();
  // The cluster sweep of a source text into the run table; the empty text.
  // Inputs it cannot use and a source it cannot open are refused before
  // anything is touched, with the reason in Text7; how it ended is in
  // lastScanOutcome.
  QString ScanFragments(const QString& source);
  // The older twin that nothing calls: file id 1 only, its progress after each
  // chunk's probes.
  QString ScanPrimaryFragments(const QString& source);
  void ok102022CU_Click();

  // How the last sweep ended, and the last report with what it counted.
  ScanOutcome lastScanOutcome;
  ByClusterReportResult lastReport;
  // The sweep's own access to its source: sector reads made while it runs go
  // through the window's `disk` and can neither end nor move it.
  DiskAccess scanDisk;

 private:
  // The boxes the report works on, taken when the sweep starts: a source
  // chosen while it runs must neither rename nor cut the report of this one.
  struct SweepBoxes {
    QString source, alternative, startSector, endSector, sourceTag;
  };
  SweepBoxes boxesNow() const;
  // The longest name of the report the sweep may write, from the boxes it took.
  QStringList reportNamesAhead() const;
  // The report of FragTable rows 0 to FragLastRow as those boxes give them.
  void reportOf(const SweepBoxes& boxes);
  // The run table to -1 and the four position columns of FragTable to -10,
  // rows 0 to RUN_INIT_LAST.
  void resetTables();
  // Command6_Click's last steps, also Command8_Click's: arm tu when there is a source.
  void armWhenSourceGiven();
  // tu1_Click's work: true when the sweep went over the source.
  bool scanFromSourceBox();
  QString sweep(const QString& source, ClusterPageTest test);

  dfgh& w_;
  bool scanRunning_ = false;
  SweepBoxes sweep_;
};

}  // namespace fendral
