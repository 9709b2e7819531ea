#pragma once
// Lumeni's status log: lines newest first, at most 50 of them. A passing line
// ("Ready") is replaced by the next line instead of being pushed down.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class StatusLog {
 public:
  static constexpr size_t kMaxLines = 50;
  static constexpr size_t kMaxLineChars = 490;

  // Adds `text` (cut to kMaxLineChars) above the others, or in place of the
  // top line when that one was passing; the oldest line goes when there
  // would be more than kMaxLines.
  void Add(std::string_view text, bool passing);
  // The log as the edit control shows it: each line followed by CR LF.
  std::string Text() const;
  size_t Count() const { return lines_.size(); }

 private:
  std::deque<std::string> lines_;  // newest first
  bool topPassing_ = false;
};

// The passing line written at start.
inline constexpr char kViewerReadyLine[] = "Ready";
