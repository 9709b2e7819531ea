#include "tests/support/memory_display.h"

#include <atomic>

namespace {
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    size_t cut = (end > start && text[end - 1] == '\r') ? end - 1 : end;
    lines.push_back(text.substr(start, cut - start));
    start = end + 1;
  }
  return lines;
}

platform::Window NextFakeWindow() {
  static std::atomic<uintptr_t> next{0x10000};
  return reinterpret_cast<platform::Window>(next.fetch_add(0x10));
}
}  // namespace

MemoryDisplay::MemoryDisplay() : window_(NextFakeWindow()) { AttachDisplay(window_, this); }

MemoryDisplay::~MemoryDisplay() { AttachDisplay(window_, nullptr); }

void MemoryDisplay::SetFormat(const CharFormat& format) {
  std::lock_guard<std::mutex> lock(lock_);
  format_ = format;
}

void MemoryDisplay::InsertText(std::string_view text) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!runs_.empty() && runs_.back().format == format_)
    runs_.back().text += text;
  else
    runs_.push_back(Run{format_, std::string(text)});
}

void MemoryDisplay::InsertPicture(int picture) {
  std::lock_guard<std::mutex> lock(lock_);
  runs_.push_back(Run{format_, "\x01picture " + std::to_string(picture)});
}

int MemoryDisplay::LineCount() { return static_cast<int>(Lines().size()); }

void MemoryDisplay::RemoveFirstLines(int count) {
  std::string text = Text();
  size_t pos = 0;
  for (int i = 0; i < count && pos != std::string::npos; ++i) {
    pos = text.find('\n', pos);
    if (pos != std::string::npos) ++pos;
  }
  std::lock_guard<std::mutex> lock(lock_);
  size_t drop = pos == std::string::npos ? text.size() : pos;
  // Cut `drop` bytes from the front of the runs.
  while (drop > 0 && !runs_.empty()) {
    if (runs_.front().text.size() <= drop) {
      drop -= runs_.front().text.size();
      runs_.erase(runs_.begin());
    } else {
      runs_.front().text.erase(0, drop);
      drop = 0;
    }
  }
}

void MemoryDisplay::ScrollToEnd() {
  std::lock_guard<std::mutex> lock(lock_);
  ++scrolls_;
}

std::string MemoryDisplay::Text() const {
  std::lock_guard<std::mutex> lock(lock_);
  std::string text;
  for (const auto& run : runs_) text += run.text;
  return text;
}

std::vector<MemoryDisplay::Run> MemoryDisplay::Runs() const {
  std::lock_guard<std::mutex> lock(lock_);
  return runs_;
}

std::vector<std::string> MemoryDisplay::Lines() const { return SplitLines(Text()); }

int MemoryDisplay::ScrollCount() const {
  std::lock_guard<std::mutex> lock(lock_);
  return scrolls_;
}

void MemoryDisplay::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  runs_.clear();
}
