// Pictures of the window for looking at it, used by scripts/screenshot.sh:
//   window_grab window VARIANT OUT.png   renders the real main window off-screen
//   window_grab screen OUT.png           grabs the whole screen (under xvfb-run)
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

#include "window/dfgh.h"
#include "window/qt/main_window.h"

namespace {

int fail(const QString& text) {
  QTextStream(stderr) << text << '\n';
  return 2;
}

int grabWindow(const QString& variantName, const QString& out) {
  const auto variant = fendral::variantFromName(variantName);
  if (!variant) return fail(QStringLiteral("unknown variant: ") + variantName);
  fendral::dfgh state(*variant);
  fendral::MainWindow window(state);
  state.Form_Load();
  window.show();
  QCoreApplication::processEvents();
  return window.grab().save(out) ? 0 : fail(QStringLiteral("cannot write ") + out);
}

int grabScreen(const QString& out) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return fail(QStringLiteral("no screen"));
  return screen->grabWindow(0).save(out) ? 0 : fail(QStringLiteral("cannot write ") + out);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QLatin1String("window")) return grabWindow(args[2], args[3]);
  if (args.size() == 3 && args[1] == QLatin1String("screen")) return grabScreen(args[2]);
  return fail(QStringLiteral("usage: window_grab window VARIANT OUT.png | window_grab screen OUT.png"));
}
