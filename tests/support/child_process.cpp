/*
 * Starts programs with posix_spawn, with standard input on /dev/null and output in memfd memory
 * files that are read back by offset. Every wait is bounded by polling waitpid. runProgram spawns,
 * reaps within a limit and kills on timeout. ChildProcess keeps a child running with a watchdog
 * thread that kills it at its life limit unless stop() is requested first, and mutex_ orders that
 * kill against reaping. The helpers spawn, everythingIn and reap serve both.
 */
#include "support/child_process.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace fendral::test {

namespace {

using Clock = std::chrono::steady_clock;

// Starts the program with its standard output in `output` and its errors in
// `errors`; -1 when it cannot start, with the reason written to `errors`.
pid_t spawn(const QString& program, const QStringList& arguments, int output, int errors) {
  // argv points into these strings' buffers, so texts must stay alive and unresized until
  // posix_spawn returns.
  std::vector<std::string> texts{program.toStdString()};
  for (const QString& a : arguments) texts.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With standard input on /dev/null, a child that reads input gets end of file instead of the
  // test's own input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  pid_t pid = -1;
  // argv[0] is used as the path with no PATH search, so callers pass a full path, as findProgram
  // gives. posix_spawn returns an error number rather than setting errno.
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed == 0) return pid;
  const std::string why = texts[0] + ": " + std::strerror(failed) + "\n";
  (void)!::write(errors, why.data(), why.size());
  return -1;
}

QString everythingIn(int fd) {
  QByteArray bytes;
  char block[4096];
  for (off_t at = 0;;) {
    // pread from offset 0 leaves the file offset shared with the child's descriptors untouched, so
    // the output can be read again and again.
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n <= 0) break;
    bytes.append(block, n);
    at += n;
  }
  return QString::fromLocal8Bit(bytes);
}

// Waits until the child ends or the time is up: true when it ended (or is
// no child of ours), with its wait status.
bool reap(pid_t pid, std::chrono::milliseconds limit, int& status) {
  const auto until = Clock::now() + limit;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // 0 means still running; a failure other than EINTR, such as ECHILD, counts as ended.
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (Clock::now() >= until) return false;
    // The child is polled every 5 ms until the limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

QString findProgram(const QString& name) {
  QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  // These are appended after PATH, so a match in PATH wins.
  folders << QStringLiteral("/usr/sbin") << QStringLiteral("/sbin");
  for (const QString& folder : folders) {
    const QFileInfo file(QDir(folder).filePath(name));
    if (file.isFile() && file.isExecutable()) return file.absoluteFilePath();
  }
  return {};
}

Finished runProgram(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit) {
  Finished finished;
  // MFD_CLOEXEC keeps these descriptors from the child except through the dup2 onto 1 and 2,
  // because dup2 does not copy close-on-exec.
  const int output = ::memfd_create("program-output", MFD_CLOEXEC);
  const int errors = ::memfd_create("program-errors", MFD_CLOEXEC);
  const pid_t pid = spawn(program, arguments, output, errors);
  int status = 0;
  // A failed start (pid -1) goes to the else branch: ran false, exit code -1, and errors holding
  // the reason spawn wrote.
  if (pid > 0 && !reap(pid, limit, status)) {
    ::kill(pid, SIGKILL);
    // A child stuck in the kernel may not even die: it is left behind, not waited on.
    reap(pid, std::chrono::seconds(5), status);
    finished.errors = everythingIn(errors) + QStringLiteral("(killed after %1 ms)").arg(limit.count());
  } else {
    finished.ran = pid > 0;
    // A child ended by a signal has WIFEXITED false and so reports -1.
    finished.exitCode = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.errors = everythingIn(errors);
  }
  finished.output = everythingIn(output);
  ::close(output);
  ::close(errors);
  return finished;
}

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments, std::chrono::milliseconds lifeLimit)
    : output_(::memfd_create("child-output", MFD_CLOEXEC)) {
  pid_ = spawn(program, arguments, output_, output_);
  // A child that never started counts as reaped, so running() and stop() never use its pid.
  reaped_ = pid_ <= 0;
  // The watchdog captures `this`, which is why the class cannot be copied.
  if (!reaped_) watchdog_ = std::thread([this, lifeLimit] { watch(lifeLimit); });
}

ChildProcess::~ChildProcess() {
  stop();
  ::close(output_);
}

void ChildProcess::watch(std::chrono::milliseconds lifeLimit) {
  std::unique_lock lock(mutex_);
  // Under the lock, so that a child already waited for (its pid free again) is never signalled.
  if (!stopping_.wait_for(lock, lifeLimit, [this] { return stopRequested_; }) && !reaped_) ::kill(pid_, SIGKILL);
}

bool ChildProcess::running() {
  const std::lock_guard lock(mutex_);
  int status = 0;
  // A zero limit makes this a single non-blocking check.
  if (!reaped_ && reap(pid_, std::chrono::milliseconds(0), status)) reaped_ = true;
  return !reaped_;
}

QString ChildProcess::output() const { return everythingIn(output_); }

void ChildProcess::stop(std::chrono::milliseconds limit) {
  {
    const std::lock_guard lock(mutex_);
    // The flag is set under the lock so that the watchdog's predicate cannot miss it between its
    // check and its wait.
    stopRequested_ = true;
  }
  stopping_.notify_all();
  // Once the watchdog is joined, no other thread can kill pid_ while it is reaped below.
  if (watchdog_.joinable()) watchdog_.join();
  if (reaped_) return;
  int status = 0;
  ::kill(pid_, SIGTERM);
  if (!reap(pid_, limit, status)) {
    ::kill(pid_, SIGKILL);
    // If even SIGKILL is not reaped within 5 s, the child is left and marked reaped anyway.
    reap(pid_, std::chrono::seconds(5), status);
  }
  reaped_ = true;
}

}  // namespace fendral::test
