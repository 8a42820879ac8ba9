/*
 * Builds the window model for one Variant: every control gets its name, caption, place in twips,
 * font and frame, and is registered in creation order. Some controls then start hidden or
 * disabled, and only after that are the click, tick and column-click handlers wired. Each handler,
 * and each procedure without a control, forwards to one of six helper objects that take the window
 * by reference and share its controls, disk access and tables. Setting closing in Command7_Click
 * is how the exit button reaches a running sweep, which checks that flag between its steps.
 */
#include "window/dfgh.h"

#include "window/cluster_road/cluster_road.h"
#include "window/developer_buttons/developer_buttons.h"
#include "window/list_utilities/list_utilities.h"
#include "window/older_exporters/older_exporters.h"
#include "window/older_listers/older_listers.h"
#include "window/sector_road/sector_road.h"
#include "window/window_texts.h"

namespace fendral {

namespace {

// Font sizes of the window, in points.
constexpr double kSmall = 9;
constexpr double kWindow = 10.5;
constexpr double kBox = 12;
constexpr double kButton = 14.25;
constexpr double kTitle = 15;
constexpr double kExit = 15.75;

// Client width in twips per variant; both Sector2026 variants break out of the switch to the
// shared 10305, which is 687 pixels at 15 twips each. Controls placed from left 12360 onward, such
// as Command8 to Command17, start right of every width given here.
int clientWidthOf(Variant v) {
  switch (v) {
    case Variant::Sector2025: return 10755;
    case Variant::Cluster2026: return 10410;
    case Variant::Cluster2025: return 10620;
    case Variant::Sector2026Wide:
    case Variant::Sector2026: break;
  }
  return 10305;
}

// The three 2026 variants put the maker word from windowTexts in front of the title; the two 2025
// variants carry a fixed one.
QString titleOf(Variant v, const QString& makerWord) {
  switch (v) {
    case Variant::Sector2025:
      return QStringLiteral("MorvathFENDRAL RECOVERY FOR SQLServer C 2025 3.28 60万碎片数据中心3");
    case Variant::Cluster2026:
      return makerWord + QStringLiteral("FENDRAL RECOVERY FOR SQLServer d 2026.4.2 60万碎片数据中心3");
    case Variant::Cluster2025:
      return QStringLiteral("MorvathFENDRAL RECOVERY FOR SQLServer d 2025 3.28 60万碎片数据中心3");
    case Variant::Sector2026Wide:
    case Variant::Sector2026: break;
  }
  return makerWord + QStringLiteral("FENDRAL RECOVERY FOR SQLServer C 2026.4.2 60万碎片数据中心3");
}

}  // namespace

// Command800's caption and Text52's starting text depend on the variant: only Sector2025 gets the
// by-sector caption, and only Cluster2025 starts Text52 at 8. Coordinates stay window-relative
// inside frames, so Command6, at left 8520 and 150 wide inside Frame1, which ends at 8535, reaches
// 135 twips past the frame's right edge.
dfgh::dfgh(Variant variant, SystemTree tree)
    : variant_(variant),
      tree_(std::move(tree)),
      caption(QStringLiteral("fendral")),
      clientWidth(clientWidthOf(variant)),
      Label1("Label1", ControlKind::Label, titleOf(variant, windowTexts().makerWord), {120, 120, 10215, 375}, kTitle),
      // Label3 and Label4 end where the progress bars begin: the bars are drawn
      // over them, so their text must fit left of the bars to be seen whole.
      Label3("Label3", ControlKind::Label, QStringLiteral("扫描进度："), {120, 720, 1800, 375}, kBox),
      ProgressBar1("ProgressBar1", {1920, 600, 6495, 375}),
      Label4("Label4", ControlKind::Label, QStringLiteral("碎片分析："), {120, 1200, 1800, 375}, kWindow),
      ProgressBar2("ProgressBar2", {1920, 1080, 6495, 375}),
      Frame1("Frame1", ControlKind::Frame, QStringLiteral("MorvathFENDRAL软件设置"), {120, 1560, 8415, 4815}, kButton),
      Command3("Command3", ControlKind::Button, QStringLiteral("选择盘符或物理硬盘"), {2520, 2040, 2775, 495}, kButton, &Frame1),
      Combo1("Combo1", QStringLiteral("Combo1"), {360, 2640, 8055, 300}, kWindow, &Frame1),
      Command2("Command2", ControlKind::Button, QStringLiteral("选择镜像"), {2520, 3120, 2775, 495}, kButton, &Frame1),
      Text3("Text3", QString(), {360, 3720, 8055, 360}, kBox, &Frame1),
      Label2_1("Label2(1)", ControlKind::Label, QStringLiteral("自定义开始扇区数（可不填）："), {360, 4320, 4455, 615}, kTitle, &Frame1),
      Text11("Text11", QStringLiteral("00"), {5040, 4320, 975, 405}, kWindow, &Frame1),
      Text34("Text34", QStringLiteral("10"), {6240, 4320, 975, 375}, kSmall, &Frame1),
      Label6("Label6", ControlKind::Label, QStringLiteral("cu"), {7440, 4080, 495, 255}, kSmall, &Frame1),
      Label7("Label7", ControlKind::Label, QStringLiteral("小碎片"), {7200, 4680, 975, 375}, kSmall, &Frame1),
      Text56("Text56", QStringLiteral("-1"), {6960, 4920, 975, 375}, kSmall, &Frame1),
      Label2_0("Label2(0)", ControlKind::Label, QStringLiteral("自定义结束扇区数（可不填）："), {360, 5040, 4455, 615}, kTitle, &Frame1),
      Text9("Text9", QString(), {5040, 4920, 1815, 405}, kWindow, &Frame1),
      Command800("Command800", ControlKind::Button,
                 variant == Variant::Sector2025 ? QStringLiteral("按扇区扫描") : QStringLiteral("按簇扫描"),
                 {1800, 5520, 2295, 615}, kButton, &Frame1),
      Command7("Command7", ControlKind::Button, QStringLiteral("退出"), {5400, 5640, 2295, 615}, kExit, &Frame1),
      Command6("Command6", ControlKind::Button, QStringLiteral("按簇扫描"), {8520, 6240, 150, 615}, kButton, &Frame1),
      Text52("Text52", variant == Variant::Cluster2025 ? QStringLiteral("8") : QStringLiteral("0"),
             {7440, 4320, 495, 375}, kSmall),
      Command18("Command18", ControlKind::Button, QStringLiteral("大于"), {8760, 2520, 1215, 615}, kWindow),
      Text50("Text50", QStringLiteral("0"), {8880, 3360, 975, 615}, kWindow),
      Command19("Command19", ControlKind::Button, QStringLiteral("小于"), {8880, 4440, 1215, 615}, kWindow),
      Text51("Text51", QStringLiteral("261353470"), {8760, 5520, 1335, 855}, kWindow),
      Frame2("Frame2", ControlKind::Frame, QStringLiteral("MorvathFENDRAL软件说明"), {120, 6600, 8415, 3615}, kButton),
      Image2("Image2", ControlKind::Image, QString(), {240, 6960, 7185, 3270}, kWindow, &Frame2),
      Text7("Text7", QStringLiteral(" \r\n"), {240, 7080, 8055, 3015}, kBox, &Frame2, true),
      Label8("Label8", ControlKind::Label, QStringLiteral("跨度"), {9000, 6600, 975, 375}, kWindow),
      Text59("Text59", QStringLiteral("100"), {8880, 7200, 1095, 735}, kWindow),
      Text10("Text10", QStringLiteral("Text10"), {360, 5640, 975, 375}, kWindow, &Frame1),
      Text16("Text16", QString(), {12360, 9000, 975, 375}, kWindow),
      Text27("Text27", QStringLiteral("Text27"), {13560, 1560, 975, 375}, kWindow),
      Text29("Text29", QStringLiteral("Text29"), {13440, 2040, 975, 375}, kWindow),
      Text33("Text33", QString(), {14640, 1560, 975, 375}, kWindow),
      Text57("Text57", QStringLiteral("0"), {13320, 2520, 975, 375}, kWindow),
      Text61("Text61", QStringLiteral("Text61"), {12360, 9480, 975, 375}, kWindow),
      Text62("Text62", QStringLiteral("Text62"), {13440, 9480, 975, 375}, kWindow),
      aserty("aserty", {12360, 6600, 3015, 1695}, kWindow),
      ListView1("ListView1", {14280, 3120, 3015, 2895}, kWindow),
      CommonDialog1("CommonDialog1"),
      cmdStart("cmdStart", ControlKind::Button, QStringLiteral("cmdStart"), {14760, 6240, 975, 375}, kWindow),
      Command100("Command100", ControlKind::Button, QStringLiteral("raw"), {600, 7080, 1215, 495}, kWindow, &Frame1),
      tu1("tu1", ControlKind::Button, QStringLiteral("SCAN"), {1920, 5640, 975, 375}, kWindow, &Frame1),
      raw("raw", 1000, &Frame1),
      tu("tu", 1000, &Frame1),
      Label5("Label5", ControlKind::Label, QStringLiteral("按簇"), {7080, 4080, 855, 495}, kWindow),
      Command8("Command8", ControlKind::Button, QStringLiteral("Command8"), {12360, 120, 1215, 375}, kWindow),
      Command10("Command10", ControlKind::Button, QStringLiteral("Command10"), {12360, 600, 1215, 375}, kWindow),
      Command11("Command11", ControlKind::Button, QStringLiteral("Command11"), {12360, 1080, 1215, 375}, kWindow),
      Command12("Command12", ControlKind::Button, QStringLiteral("Command12"), {12360, 1560, 1215, 375}, kWindow),
      Command13("Command13", ControlKind::Button, QStringLiteral("Command13"), {12360, 2040, 1215, 375}, kWindow),
      Command14("Command14", ControlKind::Button, QStringLiteral("保存碎片信息"), {12360, 2520, 1215, 375}, kWindow),
      Command15("Command15", ControlKind::Button, QStringLiteral("Command15"), {12360, 3000, 1215, 375}, kWindow),
      Command16("Command16", ControlKind::Button, QStringLiteral("Command16"), {12360, 3480, 1215, 375}, kWindow),
      Command17("Command17", ControlKind::Button, QStringLiteral("Command17"), {12360, 3960, 1215, 375}, kWindow),
      Command4("Command4", ControlKind::Button, QStringLiteral("Command4"), {360, 5640, 975, 375}, kWindow, &Frame1),
      Command9("Command9", ControlKind::Button, QStringLiteral("Command9"), {1440, 5640, 975, 375}, kWindow, &Frame1),
      disk(tree_),
      frags(std::make_unique<FragTable>()),
      runs(std::make_unique<RunTable>()),
      sectorRoad(std::make_unique<SectorRoad>(*this)),
      clusterRoad(std::make_unique<ClusterRoad>(*this)),
      listUtilities(std::make_unique<ListUtilities>(*this)),
      developerButtons(std::make_unique<DeveloperButtons>(*this)),
      olderListers(std::make_unique<OlderListers>(*this)),
      olderExporters(std::make_unique<OlderExporters>(*this)) {
  // Creation order is the tab order: the working area first, then the rest.
  // Label5 comes before Frame1 so that the frame covers it; Text52 comes after
  // it so that it stays editable above the frame.
  for (Control* c : std::initializer_list<Control*>{
           &Label1, &Label3, &ProgressBar1, &Label4, &ProgressBar2, &Label5, &Frame1, &Command3, &Combo1, &Command2, &Text3,
           &Label2_1, &Text11, &Text34, &Label6, &Label7, &Text56, &Label2_0, &Text9, &Command800, &Command7,
           &Command6, &Text52, &Command18, &Text50, &Command19, &Text51, &Frame2, &Image2, &Text7, &Label8, &Text59,
           &Text10, &Text16, &Text27, &Text29, &Text33, &Text57, &Text61, &Text62, &aserty, &ListView1,
           &CommonDialog1, &cmdStart, &Command100, &tu1, &raw, &tu, &Command8, &Command10, &Command11,
           &Command12, &Command13, &Command14, &Command15, &Command16, &Command17, &Command4, &Command9})
    add(*c);

  // Every control starts visible, so each of these setVisible calls raises changed once; Text7 is
  // hidden although status texts are written to it, and tu1 is both hidden here and disabled
  // below.
  for (Control* hidden : std::initializer_list<Control*>{&Text7, &Text10, &Text16, &Text61, &Text62, &aserty,
                                                          &cmdStart, &Command100, &tu1, &Command4, &Command9})
    hidden->setVisible(false);
  // The timers raw and tu start disabled, so Timer::tick runs nothing until a procedure enables
  // them; Command18 and Command19 also get no click handler in wireClicks.
  for (Control* off : std::initializer_list<Control*>{&Command18, &Command19, &tu1, &raw, &tu})
    off->setEnabled(false);

  // Wired last: before this, click() and tick() on any control find no handler and do nothing.
  wireClicks();
}

// Defaulted here, where the helper classes are complete types, because the unique_ptr members need
// full types to delete them.
dfgh::~dfgh() = default;

// Keeps a non-owning pointer; the controls themselves are members of the window.
void dfgh::add(Control& c) { controls_.push_back(&c); }

// Searches by the name given at construction, not the member's identifier: control("Label2(1)")
// finds Label2_1. The first match in creation order wins, and an unknown name gives null.
Control* dfgh::control(const QString& name) const {
  for (Control* c : controls_)
    if (c->name() == name) return c;
  return nullptr;
}

// Only these controls get handlers; text boxes, labels, Command18 and Command19 have none, so
// calling click() on them does nothing.
void dfgh::wireClicks() {
  Command3.setClickHandler([this] { Command3_Click(); });
  Combo1.setClickHandler([this] { Combo1_Click(); });
  cmdStart.setClickHandler([this] { cmdStart_Click(); });
  Command2.setClickHandler([this] { Command2_Click(); });
  Command800.setClickHandler([this] { Command800_Click(); });
  // raw and tu are Timers: they get tick handlers, which fire only while the timer is enabled.
  raw.setTickHandler([this] { raw_Timer(); });
  Command100.setClickHandler([this] { Command100_Click(); });
  Command7.setClickHandler([this] { Command7_Click(); });
  // The handler receives the clicked column's position, counted from 1.
  ListView1.setColumnClickHandler([this](int column) { ListView1_ColumnClick(column); });
  Command4.setClickHandler([this] { Command4_Click(); });
  Command9.setClickHandler([this] { Command9_Click(); });
  Command10.setClickHandler([this] { Command10_Click(); });
  Command14.setClickHandler([this] { Command14_Click(); });
  Command11.setClickHandler([this] { Command11_Click(); });
  Command12.setClickHandler([this] { Command12_Click(); });
  Command13.setClickHandler([this] { Command13_Click(); });
  Command15.setClickHandler([this] { Command15_Click(); });
  Command16.setClickHandler([this] { Command16_Click(); });
  Command17.setClickHandler([this] { Command17_Click(); });
  Command6.setClickHandler([this] { Command6_Click(); });
  Command8.setClickHandler([this] { Command8_Click(); });
  // tu's tick goes to ClusterRoad, the same helper that owns Command6, Command8 and tu1, so arming
  // and running the cluster sweep stay in one object.
  tu.setTickHandler([this] { tu_Timer(); });
  tu1.setClickHandler([this] { tu1_Click(); });
}

// From here each procedure is a one-line forward to the helper that owns it, returning its result
// unchanged; the helper works on this window's controls and state.
void dfgh::Command800_Click() { sectorRoad->Command800_Click(); }
void dfgh::raw_Timer() { sectorRoad->raw_Timer(); }
void dfgh::Command100_Click() { sectorRoad->Command100_Click(); }
// Like ok102022_Click and the older exporters, listers and scans below, this is reached by call
// only: wireClicks gives it no control.
QString dfgh::ScanSectorFragments(const QString& source) { return sectorRoad->ScanSectorFragments(source); }
void dfgh::ok102022_Click() { sectorRoad->ok102022_Click(); }
void dfgh::ok10_Click() { olderExporters->ok10_Click(); }
void dfgh::AnalyzeFragmentHeads() { olderExporters->AnalyzeFragmentHeads(); }
void dfgh::ok1_Click() { olderExporters->ok1_Click(); }
void dfgh::ok_Click() { olderExporters->ok_Click(); }
// ListView1's column click and the list buttons Command4, Command9, Command10 and Command14 all go
// to ListUtilities.
void dfgh::ListView1_ColumnClick(int column) { listUtilities->ListView1_ColumnClick(column); }
bool dfgh::AutoSizeColumnHeaders(const ListView& list) { return listUtilities->AutoSizeColumnHeaders(list); }
void dfgh::Command9_Click() { listUtilities->Command9_Click(); }
void dfgh::Command10_Click() { listUtilities->Command10_Click(); }
void dfgh::Command14_Click() { listUtilities->Command14_Click(); }
void dfgh::Command4_Click() { listUtilities->Command4_Click(); }
// Command11 to Command17, apart from Command14, and MakeContactAddr go to DeveloperButtons.
void dfgh::Command11_Click() { developerButtons->Command11_Click(); }
void dfgh::Command12_Click() { developerButtons->Command12_Click(); }
void dfgh::Command13_Click() { developerButtons->Command13_Click(); }
void dfgh::Command15_Click() { developerButtons->Command15_Click(); }
void dfgh::Command16_Click() { developerButtons->Command16_Click(); }
void dfgh::Command17_Click() { developerButtons->Command17_Click(); }
void dfgh::MakeContactAddr() { developerButtons->MakeContactAddr(); }
void dfgh::Command6_Click() { clusterRoad->Command6_Click(); }
void dfgh::Command8_Click() { clusterRoad->Command8_Click(); }
void dfgh::tu_Timer() { clusterRoad->tu_Timer(); }
void dfgh::tu1_Click() { clusterRoad->tu1_Click(); }
// tu22_Click has no control here; ScanFragments and ScanPrimaryFragments both run ClusterRoad's
// sweep, the first with the live page test and the second with the primary one.
void dfgh::tu22_Click() { clusterRoad->tu22_Click(); }
QString dfgh::ScanFragments(const QString& source) { return clusterRoad->ScanFragments(source); }
QString dfgh::ScanPrimaryFragments(const QString& source) { return clusterRoad->ScanPrimaryFragments(source); }
void dfgh::ok102022CU_Click() { clusterRoad->ok102022CU_Click(); }
// The five older page scans go to OlderListers; none of them is wired to a control.
QString dfgh::ScanDiskPages4K(const QString& source) { return olderListers->ScanDiskPages4K(source); }
QString dfgh::ScanDiskPages8K(const QString& source) { return olderListers->ScanDiskPages8K(source); }
QString dfgh::ScanDiskPagesBySector(const QString& source) { return olderListers->ScanDiskPagesBySector(source); }
QString dfgh::ScanRangePages4K(const QString& source) { return olderListers->ScanRangePages4K(source); }
QString dfgh::ScanRangePagesBySector(const QString& source) { return olderListers->ScanRangePagesBySector(source); }

// closing is set before unloadHook runs, so a sweep running under Yield sees it at its next check
// and breaks out of its chunk loop; DiskChunkSource also holds a pointer to this flag. Without a
// hook, closing is still set.
void dfgh::Command7_Click() {
  closing = true;
  if (unloadHook) unloadHook();
}

}  // namespace fendral
