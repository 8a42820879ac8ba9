#pragma once
// The one main window's state: a model object for every control it names, the
// device layer, the fragment and run tables and the texts the procedures share.
// The procedures keep the window's names and live in the folder of their
// subsystem; the Qt view (window/qt) only draws and feeds this object.
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "report/report_batch.h"
#include "scan/frag_table.h"
#include "sources/disk_access.h"
#include "sources/posix/system_tree.h"
#include "sources/yield.h"
#include "window/control.h"
#include "window/variant_names.h"

namespace fendral {

class ClusterRoad;
class DeveloperButtons;
class ListUtilities;
class OlderListers;
class OlderExporters;
class SectorRoad;

class dfgh {
  // First, so that everything below may refer to them while being made.
  Variant variant_;
  SystemTree tree_;
  std::vector<Control*> controls_;

 public:
  explicit dfgh(Variant variant, SystemTree tree = SystemTree());
  ~dfgh();
  dfgh(const dfgh&) = delete;
  dfgh& operator=(const dfgh&) = delete;

  Variant variant() const { return variant_; }
  const SystemTree& tree() const { return tree_; }

  // ---- the window itself -------------------------------------------------
  Caption caption;  // the window caption; start-up replaces the design one
  int clientWidth;  // twips
  static constexpr int kClientHeight = 10455;
  double fontPt = 10.5;
  // All controls in creation order: the view's tab order and, among the
  // children of one parent, its stacking order (later ones on top).
  const std::vector<Control*>& controls() const { return controls_; }
  Control* control(const QString& name) const;

  // Visible working area.
  Control Label1, Label3;
  ProgressBar ProgressBar1;
  Control Label4;
  ProgressBar ProgressBar2;
  Control Frame1, Command3;
  ComboBox Combo1;
  Control Command2;
  TextBox Text3;
  Control Label2_1;  // Label2 index 1
  TextBox Text11, Text34;
  Control Label6, Label7;
  TextBox Text56;
  Control Label2_0;  // Label2 index 0
  TextBox Text9;
  Control Command800, Command7, Command6;
  TextBox Text52;
  Control Command18;
  TextBox Text50;
  Control Command19;
  TextBox Text51;
  Control Frame2, Image2;
  TextBox Text7;
  Control Label8;
  TextBox Text59;
  // Controls that are never seen.
  TextBox Text10, Text16, Text27, Text29, Text33, Text57, Text61, Text62;
  ListView aserty, ListView1;
  FileDialog CommonDialog1;
  Control cmdStart, Command100, tu1;
  Timer raw, tu;
  Control Label5;  // made last but stacked under Frame1, which covers it
  Control Command8, Command10, Command11, Command12, Command13, Command14, Command15, Command16, Command17;
  Control Command4, Command9;
  // Parked boxes: written by some procedure, read by none.
  QString Text2, Text5, Text23, Text35, Text40, Text45, Text46, Text48, Text49, Text60;

  // ---- shared state --------------------------------------------------------
  DiskAccess disk;  // holds hDisk, DiskGeometry and BufferSize
  std::unique_ptr<FragTable> frags;
  std::unique_ptr<RunTable> runs;
  QString CaptionTag;
  QString HiddenText, HiddenTextTail;

  // ---- the view's services -------------------------------------------------
  Yielder Yield;
  // Message box outside the window (a report file that cannot be created).
  std::function<void(const QString& title, const QString& text)> showMessage;
  // Sets each column of a list's widget as wide as its header; false when it cannot.
  std::function<bool(const ListView& list)> fitColumnsToHeaders;
  // How the reports write their files; tests make writes fail.
  FileOps* fileOps = &systemFileOps();
  // Closes the window and ends the program.
  std::function<void()> unloadHook;
  // Set when the window is closing: a running scan or report stops at its next
  // yield, and a sweep's read in flight on its reader thread at its next step.
  std::atomic<bool> closing{false};

  // ---- subsystem 1: sources -----------------------------------------------
  // One sector of a source text ("C:", "\\.\PhysicalDrive0" or an image path)
  // as 1,024 hex digits; zeros for what could not be read (disk.lastError() says why).
  QString ReadSectorHex(const QString& source, double sector);
  // Appends the drive letters to Combo1 and selects the first.
  void SetDisk();
  // Cylinders x tracks x sectors per track of the drive a path text names; for
  // a disk that cannot be opened the size the system reports, else 0.
  std::int64_t GetTotalSectors(const QString& path);
  void ShowDrive1Sectors();

  // ---- subsystem 2: page scan ----------------------------------------------
  // The by-sector sweep of a source text (the forms of ReadSectorHex): reads
  // its inputs from the boxes, fills FragTable and hands every full batch to
  // the report. Returns the empty text; how it ended is in
  // sectorRoad->lastScanOutcome. Inputs it cannot use and a source it cannot
  // open are refused before anything is touched, with the reason in Text7.
  QString ScanSectorFragments(const QString& source);
  // The older page listers and range scanners, reached by nothing in the
  // window: the pages of a source (or of the range of the sector boxes) as
  // rows on top of aserty. Each returns the empty text.
  QString ScanDiskPages4K(const QString& source);
  QString ScanDiskPages8K(const QString& source);
  QString ScanDiskPagesBySector(const QString& source);
  QString ScanRangePages4K(const QString& source);
  QString ScanRangePagesBySector(const QString& source);

  // The cluster sweep of a source text into the run table (every 4 KiB, from
  // Text11 over the smaller of Text9 and Text10); sets FragLastRow to " 0".
  // How it ended is in clusterRoad->lastScanOutcome.
  QString ScanFragments(const QString& source);
  // Its older twin, reached by nothing.
  QString ScanPrimaryFragments(const QString& source);

  // ---- subsystem 3: fragment report ----------------------------------------
  // The by-sector report of FragTable rows 0 to FragCount: numbers the kept rows
  // (rewriting their FragEndSector and FragSerial) and writes FragListFile,
  // FragListFileCu8 and FragSaltFile to the root folder of drive C. Reads its
  // inputs from the boxes when it starts (Text3, Text9, Text52, Text57, Text50,
  // Text33, Text11, Text62, Text61); page 32 is read through an access of its
  // own, so `disk` stays as the scan left it.
  void ok102022_Click();
  // Older exports that nothing in the window calls. ok10_Click and
  // AnalyzeFragmentHeads export FragTable rows 0 to FragLastRow (Text16) as the
  // by-cluster road once did, ok1_Click as the by-sector road once did, ok_Click
  // the rows of aserty; each writes its FragSaltFile and FragListFile, both or
  // none, and reads the source through an access of its own.
  void ok10_Click();
  void AnalyzeFragmentHeads();
  void ok1_Click();
  void ok_Click();
  // The developer buttons, out of view: pieces of the report's opening.
  void Command11_Click();
  void Command12_Click();
  void Command13_Click();
  void Command15_Click();
  void Command16_Click();
  void Command17_Click();
  void MakeContactAddr();
  // The by-cluster report of FragTable rows 0 to FragLastRow (Text16): keeps
  // the rows within Text9 whose first sector starts a page, reads their pages
  // again, writes FragSaltFile and FragListFile to the root folder of drive C.
  void ok102022CU_Click();

  // ---- subsystem 4: window and run control ---------------------------------
  // The load event: brings the window into its start state, before it is first shown.
  void Form_Load();
  // Source choice: the list, an entry of it, a volume's size, an image file.
  void Command3_Click();
  void Combo1_Click();
  void cmdStart_Click();
  void Command2_Click();
  // The by-sector road. The scan button resets the progress, disables the scan
  // buttons and sector boxes and arms the timer raw; its Click returns at once.
  void Command800_Click();
  // The timer's one tick: the waiting notice, the sweep (Command100_Click), the
  // report of what the sweep left in the table, then idle again.
  void raw_Timer();
  // Sweeps the source box; no report of its own beyond the batches the sweep hands over.
  void Command100_Click();
  // Appends 39 characters to HiddenText; HiddenTextTail = its characters 25 to 39.
  void BuildHiddenStrings();
  void Command7_Click();
  // The by-cluster road. Command6 takes Text9 and Text11 from a FAT32 boot
  // sector, Command8 leaves them; both reset the tables and arm the timer tu.
  void Command6_Click();
  void Command8_Click();
  // The timer's one tick: the waiting notice, the sweep (tu1_Click), the
  // by-cluster report, then idle again.
  void tu_Timer();
  void tu1_Click();
  // Reached by nothing: tu1_Click with the older range scanner
  // ScanRangePagesBySector in place of the cluster sweep.
  void tu22_Click();
  // True while a scan road runs: the scan buttons and timers then do nothing.
  bool roadRunning = false;
  // The list utilities. A header click sorts the fragment list by that column
  // (position from 1), numerically, the other way round from the last sort.
  void ListView1_ColumnClick(int column);
  bool AutoSizeColumnHeaders(const ListView& list);
  // Clear or invert the check marks of the run list aserty.
  void Command9_Click();
  void Command10_Click();
  // Saves the checked rows of ListView1: "d:\1.txt" one empty line, "d:\11.txt"
  // the rows, both in the folder of drive D, both or neither.
  void Command14_Click();
  void Command4_Click();

  // ---- the roads, each with its own state ------------------------------------
  std::unique_ptr<SectorRoad> sectorRoad;
  std::unique_ptr<ClusterRoad> clusterRoad;
  std::unique_ptr<ListUtilities> listUtilities;
  std::unique_ptr<DeveloperButtons> developerButtons;
  std::unique_ptr<OlderListers> olderListers;
  std::unique_ptr<OlderExporters> olderExporters;

 private:
  void add(Control& c);
  void wireClicks();
};

}  // namespace fendral
