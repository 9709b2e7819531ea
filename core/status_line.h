#pragma once
// Short progress texts for the status ticker of the main window.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/post.h"

// Shows `text` on the status ticker while it is enabled.
void ShowStatus(std::string_view text);

// Where status texts go (the main window installs the ticker; tests a
// recorder). An empty function drops them. A thread may still be running the
// function this replaces: what it reaches must live on (hold it by value or
// by shared pointer, never by reference to its owner).
void SetStatusSink(std::function<void(std::string_view)> sink);

// A window's status ticker fed from any thread: it keeps the latest text and
// posts `message` to the window, which then reads Text() on its own thread.
// One message stands for every text until the window reads: a thread showing
// texts in a loop cannot fill the window's queue.
class StatusTicker {
 public:
  StatusTicker(platform::Window window, unsigned message) : window_(window), message_(message) {}
  // Keeps `text` and posts the message unless one is waiting or the ticker is
  // closed.
  void Show(std::string_view text);
  // The latest text shown; the window has taken the waiting message.
  std::string Text();
  // The window is going: nothing is posted from now on (a post already under
  // way reaches a window that is gone and is dropped).
  void Close();

 private:
  mutable std::mutex lock_;
  platform::Window window_;
  const unsigned message_;
  std::string text_;
  platform::OneWaitingMessage posted_;
};

// Sends the status texts to `ticker` from now on. The sink holds the ticker,
// so a thread still inside it after the window has gone writes into a live
// ticker.
void SetStatusTicker(std::shared_ptr<StatusTicker> ticker);
