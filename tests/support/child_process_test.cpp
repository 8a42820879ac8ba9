// Programs run beside a test: what they said, and that one that hangs or
// ignores SIGTERM is ended within its bound instead of holding the test.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/child_process.h"

namespace fendral::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A full path is given because spawn does not search PATH.
const QString kShell = QStringLiteral("/bin/sh");

TEST(ChildProcessTest, AProgramRunToItsEndGivesItsOutputErrorsAndExitCode) {
  // The generous limit keeps a slow machine from killing a shell that would finish.
  const Finished f = runProgram(kShell, {QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; exit 3")}, seconds(20));
  EXPECT_TRUE(f.ran);
  EXPECT_EQ(f.exitCode, 3);
  EXPECT_EQ(f.output, QStringLiteral("out\n"));
  EXPECT_EQ(f.errors, QStringLiteral("err\n"));
}

TEST(ChildProcessTest, AProgramThatCannotStartSaysWhy) {
  // posix_spawn fails on this path, and spawn writes the program name with the reason into errors.
  const Finished f = runProgram(QStringLiteral("/nonexistent/program"), {}, seconds(20));
  EXPECT_FALSE(f.ran);
  EXPECT_TRUE(f.errors.contains(QStringLiteral("/nonexistent/program"))) << f.errors.toStdString();
}

TEST(ChildProcessTest, AProgramPastItsLimitIsKilled) {
  // exec makes sleep the spawned process itself, so the kill after 50 ms reaches the process that
  // hangs.
  const Finished f = runProgram(kShell, {QStringLiteral("-c"), QStringLiteral("exec sleep 600")}, milliseconds(50));
  EXPECT_FALSE(f.ran);
  EXPECT_TRUE(f.errors.contains(QStringLiteral("killed"))) << f.errors.toStdString();
}

TEST(ChildProcessTest, AChildThatIgnoresSigtermIsStoppedAnyway) {
  // trap '' TERM makes the shell ignore SIGTERM, so stop() must fall back to SIGKILL.
  ChildProcess child(kShell, {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; while :; do sleep 1; done")},
                     std::chrono::minutes(5));
  ASSERT_TRUE(child.started());
  // Stopped only once the shell ignores SIGTERM.
  for (int k = 0; k < 2'000 && !child.output().contains(QStringLiteral("ready")); ++k)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_TRUE(child.running());
  // SIGTERM is ignored, so after 50 ms stop() sends SIGKILL and reaps the child.
  child.stop(milliseconds(50));
  EXPECT_FALSE(child.running());
}

TEST(ChildProcessTest, AChildIsKilledAtItsLifeLimit) {
  // The 50 ms life limit, not stop(), is what kills this child: the watchdog times out.
  ChildProcess child(kShell, {QStringLiteral("-c"), QStringLiteral("exec sleep 600")}, milliseconds(50));
  ASSERT_TRUE(child.started());
  // running() reaps the child once the watchdog has killed it; polling is bounded at 2000 × 10 ms.
  for (int k = 0; k < 2'000 && child.running(); ++k) std::this_thread::sleep_for(milliseconds(10));
  EXPECT_FALSE(child.running());
}

}  // namespace
}  // namespace fendral::test
