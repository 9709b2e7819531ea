/*
 * Keeps the status lines newest first in a deque and joins them into the edit control's text.
 */
#include "webcam/viewer/status_log.h"

void StatusLog::Add(std::string_view text, bool passing) {
  std::string line(text.substr(0, kMaxLineChars));
  // After a passing "Ready", the next line replaces it and the count stays the same.
  if (topPassing_ && !lines_.empty()) {
    lines_.front() = std::move(line);
  } else {
    if (lines_.size() >= kMaxLines) lines_.pop_back();
    lines_.push_front(std::move(line));
  }
  topPassing_ = passing;
}

std::string StatusLog::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\r\n";
  return text;
}
