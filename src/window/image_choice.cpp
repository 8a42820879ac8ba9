#include "sources/number_texts.h"
#include "sources/posix/file_length.h"
#include "window/dfgh.h"

namespace fendral {

void dfgh::Command2_Click() {
  Combo1.setText(QString());
  Text9.setText(QString());
  Text10.setText(QString());
  // The last pattern ends with a blank, as the window always gave it.
  CommonDialog1.filter = QStringLiteral("all files(*.*)|*.*|(*.mdf)|*.MDF|(*.img)|*.IMG|(*.raw)|*.raw ");
  CommonDialog1.showOpen();
  // A cancelled dialog reports the name it had before, so the box keeps its source.
  Text3.setText(CommonDialog1.fileName);
  Text3.setVisible(true);
  Combo1.setVisible(false);
  if (!Text3.text().isEmpty()) {
    const QString sectors = decimalText(GetFileLength(Text3.text()) / kSectorBytes);
    Text9.setText(sectors);
    Text10.setText(sectors);
  }
}

}  // namespace fendral
