/*
 * Makes a FIFO in a private temporary folder and runs a call on a helper thread, waiting up to 30
 * seconds for it. A call still blocked then is released by opening and closing the write end until
 * it returns.
 */
#include "support/temp_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fendral::test {

TempFifo::TempFifo() : path_(dir_.filePath(QStringLiteral("fifo"))) {
  // made_ stays false when either the folder or mkfifo fails.
  made_ = dir_.isValid() && ::mkfifo(path_.toUtf8().constData(), 0600) == 0;
}

bool TempFifo::callReturns(const std::function<void()>& call) const {
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  std::thread caller([&] {
    call();
    const std::lock_guard lock(mutex);
    done = true;
    returned.notify_one();
  });
  std::unique_lock lock(mutex);
  // inTime is false only after the deadline; the loop below then keeps releasing the call.
  const bool inTime = returned.wait_for(lock, std::chrono::seconds(30), [&] { return done; });
  while (!done) {
    // Fails while no reader has the FIFO open yet, so it is tried until the call is out.
    const int writer = ::open(path_.toUtf8().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
    returned.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; });
  }
  lock.unlock();
  // The thread captures these locals by reference, so it must finish before they go.
  caller.join();
  return inTime;
}

}  // namespace fendral::test
