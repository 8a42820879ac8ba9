#pragma once
// Collects the Qt warnings given while it lives, instead of printing them.
//
//   test::CapturedWarnings warnings;
//   readWindowTexts();
//   warnings.texts().size() == 1
#include <QStringList>
#include <QtGlobal>

namespace fendral::test {

class CapturedWarnings {
 public:
  CapturedWarnings();
  ~CapturedWarnings();
  CapturedWarnings(const CapturedWarnings&) = delete;
  CapturedWarnings& operator=(const CapturedWarnings&) = delete;

  const QStringList& texts() const { return texts_; }

 private:
  QStringList texts_;
  QtMessageHandler previous_;
  QStringList* outerTexts_;  // of a catcher that was active before this one
};

}  // namespace fendral::test
