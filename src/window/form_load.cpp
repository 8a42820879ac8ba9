#include "report/report_key_constants.h"
#include "sources/posix/drive_descriptor.h"
#include "sources/settings_file.h"
#include "window/dfgh.h"
#include "window/drive_list_item.h"
#include "window/list_headers.h"
#include "window/window_texts.h"

namespace fendral {

namespace {

constexpr int kLastDriveNumber = 24;

}  // namespace

void dfgh::Form_Load() {
  ProgressBar2.setVisible(false);
  Label4.setVisible(false);

  // Selects the first drive letter, which runs Combo1_Click for it; the boxes
  // it fills are emptied again below, so that nothing is chosen at start.
  SetDisk();

  setFragmentListHeaders(ListView1);

  Combo1.setVisible(false);
  Text3.setVisible(false);

  // A section of the settings file that nothing reads is a mistyped one: said once, at start.
  warnUnknownSections({kWindowSettingsSection, kReportSettingsSection});

  // The scans read CaptionTag back from caption position 20: the centre name
  // (12 characters), two blanks, "TEL" and ": " stand in front of it.
  const WindowTexts& texts = windowTexts();
  CaptionTag = texts.captionTag;
  caption.setText(QStringLiteral("TEL") + QStringLiteral(": ") + CaptionTag);
  caption.setText(texts.centreName + QStringLiteral("  ") + caption.text());

  Text9.setText(QString());
  Combo1.setText(QString());
  Text10.setText(QString());

  caption.setText(caption.text() + texts.contactSuffix);

  Text3.setText(QString());
  Text27.setText(QString());
  Text29.setText(QString());

  Combo1.setText(QStringLiteral("请选择物理磁盘或逻辑磁盘"));

  for (int i = 0; i <= kLastDriveNumber; ++i) {
    const QString number = QString::number(i);
    const DriveDescriptor d = GetDriveDescriptor(tree(), QStringLiteral("PhysicalDrive") + number);
    if (d.Valid) {
      const std::int64_t count = GetTotalSectors(QStringLiteral("\\\\.\\PhysicalDrive") + number);
      Combo1.addItem(DriveListItem(i, count, d));
    }
    disk.CloseDisk();
  }
}

}  // namespace fendral
