#pragma once
// One closed run of pages that passed the keep test, as a row of FragTable
// stores it, and the receiver that pass 3 gives such rows to.

#include <utility>

namespace fendral {

// Every row the scan stores carries this mark score in FragMaxNextPage.
inline constexpr double kFragMarkScore = -50;

struct Fragment {
  double FragFirstPage = 0;
  double FragLastPage = 0;
  double FragStartSector = 0;
  // The last sector of the first page, not of the last page.
  double FragEndSector = 0;
  double FragObjectId = 0;
  double FragFileId = 0;
  double FragMaxPrevPage = 0;
  double FragMaxNextPage = kFragMarkScore;
  double FragPageAtMaxNext = 0;
};

class FragmentSink {
 public:
  virtual ~FragmentSink() = default;
  // Called in the order in which runs close; may yield and run a report.
  virtual void take(const Fragment& fragment) = 0;
};

// A sink from any callable: FragmentSinkFn sink([&](const Fragment& f) { ... });
template <class Fn>
class FragmentSinkFn : public FragmentSink {
 public:
  explicit FragmentSinkFn(Fn fn) : fn_(std::move(fn)) {}
  void take(const Fragment& fragment) override { fn_(fragment); }

 private:
  Fn fn_;
};

}  // namespace fendral
