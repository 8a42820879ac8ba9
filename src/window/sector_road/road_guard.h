#pragma once
// Marks a scan road as running for the life of the guard. The scans yield to
// the message loop, so a button pressed meanwhile (Command100 stays reachable
// by keyboard) would otherwise start a second sweep inside the first, on the
// same device handle and fragment table.
namespace fendral {

class RoadGuard {
 public:
  explicit RoadGuard(bool& running) : running_(running) { running_ = true; }
  ~RoadGuard() { running_ = false; }
  RoadGuard(const RoadGuard&) = delete;
  RoadGuard& operator=(const RoadGuard&) = delete;

 private:
  bool& running_;
};

}  // namespace fendral
