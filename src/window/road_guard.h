#pragma once
// Marks a scan road as running for the life of the guard. The scans yield to
// the message loop, so a button pressed meanwhile (Command100 stays reachable
// by keyboard) would otherwise start a second sweep inside the first, on the
// same device handle and fragment table.
namespace fendral {

class RoadGuard {
 public:
  explicit RoadGuard(bool& running) : running_(running), was_(running) { running_ = true; }
  // As it was before: a guard inside another road's run leaves that road marked.
  ~RoadGuard() { running_ = was_; }
  RoadGuard(const RoadGuard&) = delete;
  RoadGuard& operator=(const RoadGuard&) = delete;

 private:
  bool& running_;
  bool was_;
};

}  // namespace fendral
