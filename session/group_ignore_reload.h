#pragma once
// "&Reload Now" of the group ignore dialog, run on a worker so that the
// program keeps answering while a slow or dead web server holds the lists.
// The worker and the window that follows the reload (the dialog) share this
// object; the worker owns copies of everything else it needs, so the window
// may close at any time. Once it has, nothing is posted to it any more, and
// the reload still goes on to its end: the list it loads is taken, since the
// user asked for it.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/post.h"
#include "session/group_ignore.h"

class ChatFilters;

class GroupIgnoreReload {
 public:
  struct Request {
    // Must outlive the worker (the program keeps its filters while any
    // worker runs).
    ChatFilters* filters = nullptr;
    // The window whose chat display tells the failures of an HTTP exchange.
    platform::Window reportWindow = nullptr;
    GroupIgnoreSources sources;
    int days = 30;
  };
  // What came since the window last looked.
  struct Progress {
    std::vector<std::string> statuses;  // the status texts of the steps, in order
    bool ended = false;                 // the reload is over (the group list is final)
  };

  // Starts `request` on a worker, followed by `watcher` (see Watch). Null when
  // no worker could be started.
  static std::shared_ptr<GroupIgnoreReload> Start(Request request, platform::Window watcher, unsigned message);

  GroupIgnoreReload(const GroupIgnoreReload&) = delete;
  GroupIgnoreReload& operator=(const GroupIgnoreReload&) = delete;

  // The window follows the reload: each new status and the end post it
  // `message` (both parameters 0), one message at a time until the window
  // has called Take. Anything that came while nobody followed is posted at
  // once. A null window follows nothing; once Watch returns, no message
  // reaches the window it replaced (a closing window calls Watch(nullptr)).
  void Watch(platform::Window watcher);
  // The watcher's side, on its message: the progress since its last call.
  Progress Take();
  bool Running() const;
  // The newest status so far ("" before the first), for a window that comes late.
  std::string LastStatus() const;

 private:
  GroupIgnoreReload(Request request, unsigned message);
  static void Work(void* argument);
  void Tell(const std::string& status);
  void End();
  // Posts the watcher its message unless one is waiting; lock_ held (a post
  // never waits for the window).
  void NotifyLocked();

  const Request request_;
  const unsigned message_;
  mutable std::mutex lock_;  // the fields below
  platform::Window watcher_ = nullptr;
  platform::OneWaitingMessage posted_;  // waits for the watcher's Take
  std::vector<std::string> statuses_;
  std::string last_;
  bool ended_ = false;
};
