// Shared main of the test programs: Qt runs off-screen, so tests need no display
// (test discovery runs this program at build time too). Only the view's tests
// make widgets; the others run on QtCore alone.
#ifdef FENDRAL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtimeDir;
  qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
  // No settings file of the user's: every test starts from the built-in values.
  QTemporaryDir configDir;
  qputenv("XDG_CONFIG_HOME", configDir.path().toUtf8());
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
