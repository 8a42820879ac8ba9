#include <QStringList>

#include "sources/large_to_single.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/drive_list_item.h"

namespace fendral {

namespace {

// A drive letter's entry ("C:") is short; a physical drive's entry is longer.
constexpr int kDriveLetterEntryMax = 10;

}  // namespace

void dfgh::Command3_Click() {
  Combo1.setVisible(true);
  Text3.setVisible(false);
  Text9.setText(QString());
  Text10.setText(QString());
  Combo1.setText(QString());
}

void dfgh::Combo1_Click() {
  Text3.setText(Combo1.text());
  Text3.setVisible(false);
  if (Combo1.text().size() <= kDriveLetterEntryMax) {
    // Only opens and closes the volume; the sector itself is not used.
    ReadSectorHex(Text3.text(), 0);
    cmdStart_Click();
    return;
  }
  const QStringList fields = Combo1.text().split(kDriveListSeparator);
  Text27.setText(fields.value(0));
  // The number of the drive's last sector, not its count.
  Text29.setText(decimalText(leadingNumber(fields.value(2)) - 1));
  Text9.setText(Text29.text());
  Text10.setText(Text29.text());
  Text3.setText(Text27.text());
}

void dfgh::cmdStart_Click() {
  // A volume that cannot be measured counts as 0 bytes, and says " 0".
  const std::uint64_t total = tree().volumeTotalBytes(Combo1.text()).value_or(0);
  const float bytes = LargeToSingle(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total >> 32));
  const QString sectors = spacedDecimalText(static_cast<double>(bytes) / kSectorBytes);
  Text9.setText(sectors);
  Text10.setText(sectors);
}

}  // namespace fendral
