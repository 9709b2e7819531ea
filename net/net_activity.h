#pragma once
// The network activity counters: how many receive and send calls are in
// progress across all threads. When a counter leaves 0 the main window gets
// the activity message with (1 receive / 0 send, 1); when it returns to 0 the
// same message with (..., 0). Messages are posted, never sent.
#include "platform/post.h"

inline constexpr unsigned kActivityMessage = platform::kAppMessage + 8;

int ReceivesInProgress();
int SendsInProgress();

// Counts one receive (or send) call for as long as it lives.
class ActivityScope {
 public:
  explicit ActivityScope(bool receive);
  ~ActivityScope();
  ActivityScope(const ActivityScope&) = delete;
  ActivityScope& operator=(const ActivityScope&) = delete;

 private:
  bool receive_;
};
