#pragma once
// The open-file dialog of the window state, shown as a modal QFileDialog.
class QWidget;

namespace fendral {

class FileDialog;

// Sets the model's file name to the chosen file; a cancelled dialog reports the
// file name it had before, which stays.
void showOpenFileDialog(FileDialog& dialog, QWidget* parent);

}  // namespace fendral
