#pragma once
// The ordered start and stop of the program's subsystems. Each initialiser is
// called with true to start and false to stop; starting stops at the first
// initialiser that fails, and the ones already started are stopped again in
// reverse order.
#include <functional>
#include <string>
#include <vector>

struct Initialiser {
  std::string name;
  std::function<bool(bool start)> run;
};

class SubsystemChain {
 public:
  explicit SubsystemChain(std::vector<Initialiser> chain) : chain_(std::move(chain)) {}
  // True when every initialiser started.
  bool Start();
  // Stops every started initialiser, last first.
  void Stop();
  // The initialiser that failed at the last Start, or "" when none did.
  const std::string& Failed() const { return failed_; }

 private:
  std::vector<Initialiser> chain_;
  size_t started_ = 0;
  std::string failed_;
};
