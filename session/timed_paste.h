#pragma once
// A text sent to the room in timed pieces (the text-file command): the text
// is cut into pieces of at most kPastePieceLimit bytes, each headed
// "<title> (lines <first> to <last>)" and a blank line, whole lines where
// they fit and a longer line cut; the window's paste timer sends one piece a
// tick. Window thread only.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/routed_line.h"

inline constexpr size_t kPastePieceLimit = 511;
// The largest file the text-file command sends.
inline constexpr size_t kPasteFileLimit = 256 * 1024;

// The pieces of `text` (lines end at LF, a CR before it is dropped; empty
// lines are kept, trailing empty lines are not), numbered from line 1.
std::vector<std::string> PastePieces(std::string_view title, std::string_view text);

class TimedPaste {
 public:
  // Replaces any paste under way; `buttons`: the tool bar the pieces are
  // composed with.
  void Start(std::vector<std::string> pieces, const TypedLineButtons& buttons);
  void Stop() { pieces_.clear(); }
  bool Running() const { return !pieces_.empty(); }
  // Takes the next piece; none when the paste has ended.
  std::optional<std::string> Next();
  const TypedLineButtons& Buttons() const { return buttons_; }

 private:
  std::deque<std::string> pieces_;
  TypedLineButtons buttons_;
};
