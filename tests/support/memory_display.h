#pragma once
// A display that keeps what is written into it, run by run, for tests of
// everything that writes into a chat display. It answers to a fake window
// handle of its own, so code writing by window reaches it.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/display_lines.h"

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

  void Write(const DisplayLine& line) override;
  int LineCount() override;
  void Clear() override;
  void ScrollToEnd() override;
  std::string Content(bool rtf) override;

  // All text written so far, in order.
  std::string Text() const;
  // The content with neighbouring runs of equal format joined.
  std::vector<Run> Runs() const;
  // The lines as they were handed over, in order (kept unless switched off).
  std::vector<DisplayLine> Written() const;
  void KeepWritten(bool keep) { keepWritten_ = keep; }
  // The text split at CR LF (or LF) into lines; an unfinished last line counts.
  std::vector<std::string> Lines() const;
  int ScrollCount() const;

 private:
  void Append(const DisplayRun& run);
  void RemoveFirstLines(int count);

  platform::Window window_;
  mutable std::mutex lock_;
  LineKeeper keeper_;
  std::deque<Run> runs_;
  std::vector<DisplayLine> written_;
  int scrolls_ = 0;
  bool keepWritten_ = true;
};
