#include "session/win32/posted_refresh.h"

void PostedRefresh::ListChanged() {
  if (pending_.exchange(true)) return;
  if (!PostMessageA(window_, message_, 0, 0)) pending_ = false;  // the window is gone or its queue full
}
