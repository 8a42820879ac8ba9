/*
 * Acts as a user of a modal QFileDialog. A 20 ms timer polls while open() shows the dialog; it
 * records the name filters, types path into the name field and accepts.
 */
#include "support/file_dialog_user.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace fendral::test {

DialogPick pickInFileDialog(const QString& path, const std::function<void()>& open) {
  DialogPick pick;
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    user.stop();
    pick.filters = dialog->nameFilters();
    // The name field has the focus when the dialog comes up.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // With no name field the dialog is rejected and picked stays false.
    if (!name) return dialog->reject();
    name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
    pick.picked = true;
  });
  user.start();
  open();
  return pick;
}

}  // namespace fendral::test
