#include <QApplication>

#include "window/dfgh.h"
#include "window/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The window ends the program itself, once no handler is left running.
  app.setQuitOnLastWindowClosed(false);
  const auto variant = fendral::variantFromName(QStringLiteral(FENDRAL_VARIANT_NAME));
  fendral::dfgh state(variant.value_or(fendral::Variant::Sector2026Wide));
  fendral::MainWindow window(state);
  // The load event: the window is never seen in its design state.
  state.Form_Load();
  window.show();
  return app.exec();
}
