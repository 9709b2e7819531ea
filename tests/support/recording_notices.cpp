/*
 * Records notices, progress and questions sent to the given windows as "Kind name=value|..."
 * lines, and Line leaves out empty texts and zero numbers. The windows are registered in the
 * constructor and released in the destructor. Confirm answers from the queue that Answer set, and
 * gives false once that queue is empty.
 */
#include "tests/support/recording_notices.h"

#include <utility>

namespace {
// "Kind name=value|name=value" with the fields that were set.
class Line {
 public:
  // Line("Kind").Add("subject", "x").Add("number", 0).Add("size", 5) gives "Kind
  // subject=x|size=5", so a zero or empty value looks the same as one never set.
  explicit Line(const char* kind) : text_(kind) {}
  Line& Add(const char* name, std::string_view value) {
    if (!value.empty()) Put(name, std::string(value));
    return *this;
  }
  Line& Add(const char* name, int64_t value) {
    if (value != 0) Put(name, std::to_string(value));
    return *this;
  }
  // Moves the text out, which leaves the Line spent.
  std::string Take() { return std::move(text_); }

 private:
  void Put(const char* name, const std::string& value) {
    text_.append(first_ ? " " : "|").append(name).append("=").append(value);
    first_ = false;
  }
  std::string text_;
  bool first_ = true;
};
}  // namespace

RecordingNotices::RecordingNotices(std::initializer_list<platform::Window> windows)
    : windows_(windows), lostAtStart_(LostNotices()) {
  for (platform::Window window : windows_) SetWindowNotices(window, this);
}

RecordingNotices::~RecordingNotices() {
  for (platform::Window window : windows_) SetWindowNotices(window, nullptr);
}

std::vector<std::string> RecordingNotices::Notices() const {
  std::lock_guard<std::mutex> lock(lock_);
  return notices_;
}

std::vector<std::string> RecordingNotices::Take() {
  std::lock_guard<std::mutex> lock(lock_);
  return std::exchange(notices_, {});
}

std::vector<std::string> RecordingNotices::Progress() const {
  std::lock_guard<std::mutex> lock(lock_);
  return progress_;
}

std::vector<std::string> RecordingNotices::Questions() const {
  std::lock_guard<std::mutex> lock(lock_);
  return questions_;
}

void RecordingNotices::Answer(std::deque<bool> answers) {
  std::lock_guard<std::mutex> lock(lock_);
  // Replaces any answers still left over.
  answers_ = std::move(answers);
}

void RecordingNotices::Keep(std::string line) {
  std::lock_guard<std::mutex> lock(lock_);
  notices_.push_back(std::move(line));
}

void RecordingNotices::Notice(const NetNotice& n) {
  // Fields are added in a fixed order, so tests can compare whole lines as plain strings.
  Keep(Line(KindName(n.kind))
           .Add("action", n.action)
           .Add("call", n.call)
           .Add("host", n.host)
           .Add("detail", n.detail)
           .Add("text", n.text)
           .Add("error", n.error)
           .Add("number", n.number)
           .Take());
}

void RecordingNotices::AlsoTellProgress(std::function<void(const std::string&)> also) {
  std::lock_guard<std::mutex> lock(lock_);
  alsoProgress_ = std::move(also);
}

void RecordingNotices::Progress(const NetProgress& p) {
  std::string line = Line(KindName(p.kind)).Add("subject", p.subject).Take();
  // The callback is copied under the lock and called after it is released, so it may call back
  // into this object without waiting on the held mutex.
  std::function<void(const std::string&)> also;
  {
    std::lock_guard<std::mutex> lock(lock_);
    progress_.push_back(line);
    also = alsoProgress_;
  }
  if (also) also(line);
}

void RecordingNotices::Notice(const ProtocolNotice& n) {
  Keep(Line(KindName(n.kind))
           .Add("subject", n.subject)
           .Add("detail", n.detail)
           .Add("bytes", n.bytes)
           .Add("number", n.number)
           .Add("count", n.count)
           .Add("size", n.size)
           .Take());
}

bool RecordingNotices::Confirm(const ProtocolQuestion& q) {
  std::string line = Line(KindName(q.kind)).Add("subject", q.subject).Take();
  std::lock_guard<std::mutex> lock(lock_);
  questions_.push_back(std::move(line));
  // The question is recorded even when no answer is left; answers are used in order and default to
  // no.
  if (answers_.empty()) return false;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}
