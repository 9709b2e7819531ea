#pragma once
// Windows for the lists' tests under Wine: a visible top-level host that
// records the application messages posted to it, and a message pump.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Runs the thread's messages until none is waiting (and at least `ms`
// milliseconds have passed, so posts from other threads arrive).
void PumpMessages(DWORD ms = 0);
// Pumps until `done` holds or `timeoutMs` passes; returns `done()`.
template <typename Done>
bool PumpUntil(Done done, DWORD timeoutMs = 5000) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    PumpMessages(5);
  }
  return true;
}

struct PostedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window at the top of the screen that records every message
// from WM_APP up.
class HostWindow {
 public:
  HostWindow(int width = 300, int height = 400);
  ~HostWindow();
  HWND Handle() const { return window_; }
  std::vector<PostedMessage> AppMessages() const;
  void ClearMessages();

 private:
  HWND window_ = nullptr;
};

// The item texts of a list box, row by row.
std::vector<std::string> ListTexts(HWND list);
// The item texts of a combo box's list, row by row.
std::vector<std::string> ComboTexts(HWND combo);

// Runs `drive` on the dialog once a modal dialog is open on this thread
// (from a timer, so that it runs inside the dialog's own message loop). Call it
// right before the call that opens the dialog.
void DriveNextDialog(std::function<void(HWND)> drive);
