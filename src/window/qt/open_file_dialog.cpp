/*
 * Runs a modal QFileDialog seeded with the model's file name and Qt-form filter; an empty result
 * changes nothing.
 */
#include "window/qt/open_file_dialog.h"

#include <QFileDialog>

#include "window/control.h"
#include "window/dialog_filter.h"

namespace fendral {

void showOpenFileDialog(FileDialog& dialog, QWidget* parent) {
  const QString chosen = QFileDialog::getOpenFileName(parent, QString(), dialog.fileName, qtFileFilter(dialog.filter));
  if (!chosen.isEmpty()) dialog.fileName = chosen;
}

}  // namespace fendral
