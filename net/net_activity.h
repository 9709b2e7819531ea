#pragma once
// The network activity counters: how many receive and send calls are in
// progress across all threads. When a counter leaves 0 the main window gets
// the activity message with (1 receive / 0 send, 1); when it returns to 0 the
// same message with (..., 0). Messages are posted, never sent.
//
// At most one message of each kind waits in the window's queue: changes that
// come while one waits fold into it, and the window reads what happened
// meanwhile with TakeActivity. A flood of short receives (three a packet)
// would otherwise fill the queue ahead of the user's keys.
#include "platform/post.h"

inline constexpr unsigned kActivityMessage = platform::kAppMessage + 8;

int ReceivesInProgress();
int SendsInProgress();

// What the window learns when it takes an activity message.
struct ActivitySince {
  bool started = false;  // a call began since the window last took one
  bool idle = true;      // no call of this kind runs now
};

// The main window, for each activity message (and once when it is made, so a
// message lost with an earlier window holds nothing up): the next change posts
// again.
ActivitySince TakeActivity(bool receive);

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
