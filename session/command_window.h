#pragma once
// What the commands of the input line ask of the window they were typed in.
// The window's thread calls every method; the window answers each in full.
#include <string_view>

// A setting of the window that a command changed in the application record
// (and saved): the window makes it take effect.
enum class WindowSetting {
  History,     // [Options] History: the input line's list of earlier lines starts empty
  TopMost,     // [Options] TopMost
  FullScreen,  // [Options] FullScreen
  TopMenu,     // [Options] TopMenu: the menu bar
  Layout,      // the panes' layout: [Options] LineSpace, Marquee
  Scroll,      // [Options] Scroll: the "Scroll" button follows
  RawMode,     // raw display: the Min, Med and Max buttons are disabled while it is on
  PingTimer,   // [Options] PingMinutes: the ping timer restarts with its period, or stops at 0
  Zoom,        // [Options] Zoom: the chat display's zoom over 64
  TextWrap,    // the scheme's TextWrap: the chat display wraps its lines or not
};

class CommandWindow {
 public:
  virtual ~CommandWindow() = default;
  virtual void Apply(WindowSetting setting) = 0;
  // The "Why" window over the last automatic ignore.
  virtual void ShowWhy() = 0;
  // Empties the chat display (and its line counter).
  virtual void ClearDisplay() = 0;
  // Replaces the input line's text with `text`.
  virtual void PutOnInputLine(std::string_view text) = 0;
  // Closes the window the normal way; `hard`: at once, the chat socket closed
  // and no further question.
  virtual void Close(bool hard) = 0;
};
