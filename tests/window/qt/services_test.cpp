// What the view runs for the window state: timers, the yield into the event
// loop, closing during a scan, the open dialog and the message box.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <thread>

#include "window/qt/view_fixture.h"

namespace fendral {
namespace {

using ServicesTest = ViewTest;

// Runs the event loop until done() holds or a generous deadline passes.
bool processUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

TEST_F(ServicesTest, EnabledModelTimerFiresItsHandler) {
  int ticks = 0;
  state.raw.setIntervalMs(5);
  state.raw.setTickHandler([&] { ++ticks; });
  QApplication::processEvents();
  EXPECT_EQ(ticks, 0);  // disabled at design
  state.raw.setEnabled(true);
  EXPECT_TRUE(processUntil([&] { return ticks > 0; }));
  // A handler that disables its timer is the last tick.
  state.raw.setTickHandler([&] {
    ++ticks;
    state.raw.setEnabled(false);
  });
  const int before = ticks;
  EXPECT_TRUE(processUntil([&] { return ticks > before; }));
  const int after = ticks;
  QElapsedTimer quiet;
  quiet.start();
  processUntil([&] { return quiet.elapsed() > 50; });
  EXPECT_EQ(ticks, after);
}

TEST_F(ServicesTest, YieldInsideAHandlerLetsClicksRun) {
  int clicks = 0;
  state.Command14.setClickHandler([&] { ++clicks; });
  state.Command13.setClickHandler([&] {
    QTimer::singleShot(0, widget<QPushButton>(state.Command14), &QPushButton::click);
    for (int i = 0; i < 100000000 && clicks == 0; ++i) state.Yield();
  });
  widget<QPushButton>(state.Command13)->click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ServicesTest, ClosingDuringAScanEndsItAndThenTheProgram) {
  // The scan yields until the window state says it is closing.
  bool scanEnded = false;
  bool windowAliveAtEnd = false;
  QPointer<MainWindow> view(window.get());
  state.raw.setIntervalMs(1);
  state.raw.setTickHandler([&] {
    state.raw.setEnabled(false);
    QTimer::singleShot(20, window.get(), [&] { window->close(); });
    while (!state.closing) state.Yield();
    scanEnded = true;
    windowAliveAtEnd = !view.isNull();
  });
  state.raw.setEnabled(true);
  // Safety net only, gone with the test: the close ends the loop long before.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  safety.start(20000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(scanEnded);
  EXPECT_TRUE(windowAliveAtEnd);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ServicesTest, CancelledOpenDialogKeepsTheFileNameItHad) {
  state.CommonDialog1.filter = "all files(*.*)|*.*|(*.mdf)|*.MDF|(*.img)|*.IMG|(*.raw)|*.raw ";
  state.CommonDialog1.fileName = "/tmp/disk.img";
  QString shownFilter;
  QTimer::singleShot(50, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      shownFilter = dialog->nameFilters().join(";;");
      dialog->reject();
    }
  });
  state.CommonDialog1.showOpen();
  EXPECT_EQ(shownFilter, "all files(*.*) (*);;(*.mdf) (*.MDF);;(*.img) (*.IMG);;(*.raw) (*.raw)");
  EXPECT_EQ(state.CommonDialog1.fileName, "/tmp/disk.img");
}

TEST_F(ServicesTest, MessagesOutsideTheWindowAreMessageBoxes) {
  QString shown;
  QTimer::singleShot(50, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->windowTitle() + "|" + box->text();
      box->accept();
    }
  });
  ASSERT_TRUE(state.showMessage);
  state.showMessage("fendral", "C:\\Morvath1.txt: permission denied");
  EXPECT_EQ(shown, "fendral|C:\\Morvath1.txt: permission denied");
}

TEST_F(ServicesTest, AViewThatGoesTakesItsServicesAlong) {
  window.reset();
  EXPECT_FALSE(state.showMessage);
  EXPECT_FALSE(state.fitColumnsToHeaders);
  EXPECT_FALSE(state.unloadHook);
  EXPECT_FALSE(state.CommonDialog1.showOpenHook);
  state.Command7.click();  // no view: nothing to close, nothing crashes
  EXPECT_TRUE(state.closing);
}

}  // namespace
}  // namespace fendral
