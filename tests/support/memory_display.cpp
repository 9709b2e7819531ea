/*
 * Keeps a chat display's content as a queue of formatted runs behind one mutex. Write asks the
 * LineKeeper for a plan, appends the plan's runs, then cuts the oldest lines the plan drops. Each
 * display is registered under its own fake window handle while it lives. Content leaves out
 * picture markers, while Text keeps them.
 */
#include "tests/support/memory_display.h"

#include <atomic>

#include "core/display_rtf.h"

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
    // Drops a CR before the LF, so "a\r\nb" gives "a" and "b"; a final LF adds no empty line.
    size_t cut = (end > start && text[end - 1] == '\r') ? end - 1 : end;
    lines.push_back(text.substr(start, cut - start));
    start = end + 1;
  }
  return lines;
}

platform::Window NextFakeWindow() {
  // Atomic, so displays built on different threads get distinct handles: 0x10000, then 0x10010,
  // and so on.
  static std::atomic<uintptr_t> next{0x10000};
  return reinterpret_cast<platform::Window>(next.fetch_add(0x10));
}
}  // namespace

MemoryDisplay::MemoryDisplay() : window_(NextFakeWindow()) { AttachDisplay(window_, this); }

MemoryDisplay::~MemoryDisplay() { ForgetDisplay(this); }

void MemoryDisplay::Append(const DisplayRun& run) {
  std::string text = run.picture >= 0 ? "\x01picture " + std::to_string(run.picture) : run.text;
  // Text joins the last run only when the formats match and that run is no picture marker; a
  // picture always starts a run of its own.
  if (run.picture < 0 && !runs_.empty() && runs_.back().format == run.format &&
      runs_.back().text.rfind("\x01picture", 0) != 0)
    runs_.back().text += text;
  else
    runs_.push_back(Run{run.format, std::move(text)});
}

void MemoryDisplay::Write(const DisplayLine& line) {
  std::lock_guard<std::mutex> lock(lock_);
  if (keepWritten_) written_.push_back(line);
  LineKeeper::Plan plan = keeper_.Prepare(line);
  for (const DisplayRun& run : plan.runs) Append(run);
  if (plan.removeFirst > 0) RemoveFirstLines(plan.removeFirst);
}

int MemoryDisplay::LineCount() {
  std::lock_guard<std::mutex> lock(lock_);
  return keeper_.Count();
}

void MemoryDisplay::RemoveFirstLines(int count) {
  // Cut through the first `count` line feeds (the caller holds the lock).
  while (count > 0 && !runs_.empty()) {
    std::string& text = runs_.front().text;
    size_t lf = text.find('\n');
    if (lf == std::string::npos) {
      runs_.pop_front();
      continue;
    }
    text.erase(0, lf + 1);
    --count;
    if (text.empty()) runs_.pop_front();
  }
}

void MemoryDisplay::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  // Written lines and the scroll count survive this; only the runs and the keeper's count are
  // reset.
  runs_.clear();
  keeper_.Clear();
}

void MemoryDisplay::ScrollToEnd() {
  std::lock_guard<std::mutex> lock(lock_);
  // Only counted, so tests can check that scrolling was asked for.
  ++scrolls_;
}

std::string MemoryDisplay::Content(bool rtf) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!rtf) {
    std::string text;
    for (const auto& run : runs_)
      if (run.text.rfind("\x01picture", 0) != 0) text += run.text;
    return text;
  }
  // Picture runs are left out; the rest go to RunsToRtf with picture index -1.
  std::vector<DisplayRun> runs;
  for (const auto& run : runs_)
    if (run.text.rfind("\x01picture", 0) != 0) runs.push_back(DisplayRun{run.format, run.text, -1});
  return RunsToRtf(runs);
}

std::string MemoryDisplay::Text() const {
  std::lock_guard<std::mutex> lock(lock_);
  std::string text;
  // Unlike Content, this keeps the picture markers in the text.
  for (const auto& run : runs_) text += run.text;
  return text;
}

std::vector<MemoryDisplay::Run> MemoryDisplay::Runs() const {
  std::lock_guard<std::mutex> lock(lock_);
  return {runs_.begin(), runs_.end()};
}

std::vector<DisplayLine> MemoryDisplay::Written() const {
  std::lock_guard<std::mutex> lock(lock_);
  return written_;
}

std::vector<std::string> MemoryDisplay::Lines() const { return SplitLines(Text()); }

int MemoryDisplay::ScrollCount() const {
  std::lock_guard<std::mutex> lock(lock_);
  return scrolls_;
}
