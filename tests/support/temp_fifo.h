#pragma once
// A FIFO in a folder of its own, for code that must never wait on one. A call
// that blocks on it fails the test instead of hanging it:
//
//   test::TempFifo fifo;
//   EXPECT_TRUE(fifo.callReturns([&] { SettingsSection("window", fifo.path()); }));
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace fendral::test {

class TempFifo {
 public:
  TempFifo();
  TempFifo(const TempFifo&) = delete;
  TempFifo& operator=(const TempFifo&) = delete;

  QString path() const { return path_; }
  bool made() const { return made_; }
  // Runs call on a thread; true when it returns by itself. One still blocked
  // after a deadline far beyond any real open (an open or a read of the FIFO
  // waiting for a writer) is released by opening and closing the writing end,
  // which gives it the end of the file, and the answer is false.
  bool callReturns(const std::function<void()>& call) const;

 private:
  QTemporaryDir dir_;
  QString path_;
  bool made_ = false;
};

}  // namespace fendral::test
