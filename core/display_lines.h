#pragma once
// The bookkeeping that every display does the same way when a line arrives:
// the held line break of the [Options] Trim mode, the count of chat lines and
// the trimming to [Options] MaxLines. A display calls it on its own serialised
// path (the user-interface thread, or under its lock), never two at once.
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"

class LineKeeper {
 public:
  struct Plan {
    std::vector<DisplayRun> runs;  // what to insert, in order
    int lineFeeds = 0;             // line feeds among them
    int removeFirst = 0;           // chat lines to remove from the top afterwards
  };
  // Plans the insertion of `line`: a held break goes first; with
  // holdFinalBreak a final CR LF is held back; the line count grows by the
  // line feeds inserted; when it exceeds maxLines (non-zero) the plan removes
  // lines down to maxLines minus a tenth of it.
  Plan Prepare(const DisplayLine& line);
  int Count() const { return count_; }
  // The display was emptied.
  void Clear();

 private:
  bool heldBreak_ = false;
  int count_ = 0;
};

// The name column: `user` and `separator` laid out by the scheme's Align (0
// "%s%s", 1 "%-32s%s", 2 "%32.32s%s", any other "???%s").
std::string NameColumnText(std::string_view user, std::string_view separator, int align);

// `text` in the display code page: valid UTF-8 is converted, anything else is
// taken as already in the code page.
std::string ToDisplayCodePage(std::string_view text, unsigned codePage);
