#pragma once
// What the user list and the buddy list tell the rest of the program. Both are
// called after the list has released its lock, from whichever thread changed
// the list, so a receiver may take its own locks but must not block on the
// user-interface thread: a window posts itself a message and redraws later.
#include <string_view>

// A window that shows a list. ListChanged may come often (every line of room
// text can change a record); a receiver coalesces.
class ListView {
 public:
  virtual ~ListView() = default;
  virtual void ListChanged() = 0;
};

// The lists' own lines.
class ListNotices {
 public:
  virtual ~ListNotices() = default;
  // A line for the chat display ("*** ..."), without CR LF.
  virtual void SystemLine(std::string_view text) = 0;
  // A short text for the scrolling marquee (arrivals); may be dropped.
  virtual void Marquee(std::string_view) {}
};
