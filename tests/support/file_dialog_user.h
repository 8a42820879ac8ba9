#pragma once
// Stands in for the user at the next open-file dialog: once it is up, types the
// path into its name field and opens it, as a person would.
#include <QString>
#include <QStringList>

#include <functional>

namespace fendral::test {

struct DialogPick {
  bool picked = false;   // a dialog came up and the path was given to it
  QStringList filters;   // the name filters the dialog offered
};

// open() brings the dialog up (it runs modal and returns when the dialog closes).
DialogPick pickInFileDialog(const QString& path, const std::function<void()>& open);

}  // namespace fendral::test
