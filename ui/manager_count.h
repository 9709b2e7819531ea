#pragma once
// The manager window's count of open secondary windows (application message
// 100): it stands for them on the task bar while the count is above 0.
#include <string>
#include <string_view>

class ManagerCount {
 public:
  // Adds `delta` (never going below 0) and returns the new count.
  int Add(int delta);
  int Count() const { return count_; }
  // Shown (without activation) while the count is above 0.
  bool Visible() const { return count_ > 0; }
  // "(count) chat name".
  std::string Caption(std::string_view chatName) const;
  // A change of 1 (a window was opened) activates the last active secondary window.
  static bool ActivatesLast(int delta) { return delta == 1; }

 private:
  int count_ = 0;
};
