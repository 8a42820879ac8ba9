#pragma once
// Programs a test runs beside itself (a file-system server, losetup), each
// wait bounded: a child that hangs is killed, never waited on for ever.
// Started with posix_spawn, which is safe in a process with threads.
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fendral::test {

// The program's full path: found in PATH, then in /usr/sbin and /sbin, where
// administration tools sit and a user's PATH may not look; empty when none.
QString findProgram(const QString& name);

struct Finished {
  bool ran = false;       // started and ended by itself within the limit
  int exitCode = -1;      // when it ran; -1 when a signal ended it
  QString output;         // standard output
  QString errors;         // standard error, and why it did not run
};

// Runs a program to its end, at most `limit`; killed when it takes longer.
Finished runProgram(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit);

// A program that runs until stopped, killed at the latest after `lifeLimit`
// (so a test never hangs on it) and when this object goes.
class ChildProcess {
 public:
  ChildProcess(const QString& program, const QStringList& arguments, std::chrono::milliseconds lifeLimit);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Still running: started, and not ended.
  bool running();
  // Its standard output and error so far.
  QString output() const;
  // SIGTERM, at most `limit` to end, then SIGKILL; waits for it.
  void stop(std::chrono::milliseconds limit = std::chrono::seconds(5));

 private:
  void watch(std::chrono::milliseconds lifeLimit);

  pid_t pid_ = -1;
  bool reaped_ = false;
  int output_ = -1;  // a memory file the child writes to
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopRequested_ = false;
  std::thread watchdog_;
};

}  // namespace fendral::test
