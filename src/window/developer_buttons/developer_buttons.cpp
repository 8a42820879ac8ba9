#include "window/developer_buttons/developer_buttons.h"

#include <QString>

#include <iterator>

#include "window/dfgh.h"
#include "window/report_start.h"

namespace fendral {

DeveloperButtons::DeveloperButtons(dfgh& w) : w_(w) {}

// The window's own access closes; a scan reads through its own and goes on.
void DeveloperButtons::Command11_Click() { w_.disk.CloseDisk(); }

void DeveloperButtons::Command12_Click() {}

void DeveloperButtons::Command13_Click() {
  w_.disk.CloseDisk();
  w_.Text7.setText(QStringLiteral("开始碎片分析!"));
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
}

void DeveloperButtons::Command15_Click() {
  showReportStart(w_);
  w_.ProgressBar1.setMinimum(0);
  w_.ProgressBar1.setMaximum(1);
  w_.ProgressBar1.setValue(1);
  w_.Label3.setText(QStringLiteral("扫描完成100%"));
  w_.disk.CloseDisk();
}

// Every report seeds its own generator from the clock when it starts, and
// nothing else draws random numbers: there is nothing here to seed.
void DeveloperButtons::Command16_Click() {}

void DeveloperButtons::Command17_Click() {
  switch (w_.variant()) {
    case Variant::Sector2025:
    case Variant::Cluster2025:
      // No start text, and the bar keeps its visibility.
      w_.ProgressBar2.setMinimum(0);
      w_.ProgressBar2.setMaximum(1);
      w_.Label4.setVisible(true);
      w_.Label4.setText(QStringLiteral("碎片分析"));
      w_.ProgressBar2.setValue(0);
      break;
    case Variant::Sector2026Wide:
    case Variant::Cluster2026:
    case Variant::Sector2026:
      showReportStart(w_);
      break;
  }
  w_.disk.CloseDisk();
}

void DeveloperButtons::MakeContactAddr() {
  // Assembled from character codes and dropped: nothing calls it.
  static constexpr char16_t kCodes[] = {0x73, 0x75, 0x70, 0x70, 0x6F, 0x72, 0x74, 0x40, 0x65, 0x78,
                                        0x61, 0x6D, 0x70, 0x6C, 0x65, 0x2E, 0x63, 0x6F, 0x6D};
  [[maybe_unused]] const QString address = QString::fromUtf16(kCodes, std::size(kCodes));
}

}  // namespace fendral
