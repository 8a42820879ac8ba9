#include <QApplication>

#include "window/dfgh.h"
#include "window/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto variant = fendral::variantFromName(QStringLiteral(FENDRAL_VARIANT_NAME));
  fendral::dfgh state(variant.value_or(fendral::Variant::Sector2026Wide));
  fendral::MainWindow window(state);
  window.show();
  return app.exec();
}
