#pragma once
// A display that keeps what is written into it, run by run, for tests of
// everything that writes into a chat display. Attach() connects it to a fake
// window handle so that code writing by window reaches it.
#include <mutex>
#include <string>
#include <vector>

#include "core/display.h"

class MemoryDisplay : public Display {
 public:
  struct Run {
    CharFormat format;
    std::string text;  // "\x01picture N" for a picture
  };

  MemoryDisplay();
  ~MemoryDisplay() override;
  // The window handle this display answers to.
  platform::Window Window() const { return window_; }

  void SetFormat(const CharFormat& format) override;
  void InsertText(std::string_view text) override;
  void InsertPicture(int picture) override;
  int LineCount() override;
  void RemoveFirstLines(int count) override;
  void ScrollToEnd() override;

  // All text written so far, in order.
  std::string Text() const;
  std::vector<Run> Runs() const;
  // The text split at CR LF (or LF) into lines; an unfinished last line counts.
  std::vector<std::string> Lines() const;
  int ScrollCount() const;
  void Clear();

 private:
  platform::Window window_;
  mutable std::mutex lock_;
  CharFormat format_;
  std::vector<Run> runs_;
  int scrolls_ = 0;
};
