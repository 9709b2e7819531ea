#pragma once
// The way a window follows a list that other threads change: the list's
// change report posts the window one refresh message, and no more until the
// window has taken it, so a flood of changes costs one redraw. The window is
// never touched from the reporting thread.
#include <windows.h>

#include <atomic>

#include "session/list_observers.h"

class PostedRefresh : public ListView {
 public:
  PostedRefresh(HWND window, UINT message) : window_(window), message_(message) {}
  void ListChanged() override;
  // Called by the window when it handles the message, before it reads the
  // list: a change after this posts again.
  void Taken() { pending_ = false; }

 private:
  HWND window_;
  UINT message_;
  std::atomic<bool> pending_{false};
};
