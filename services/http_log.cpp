/*
 * Formats and keeps the HTTP server's log. Each line goes to the debug output and to the front of
 * a bounded list, newest first, under a mutex. The change callback is copied under the lock and
 * called after the lock is released.
 */
#include "services/http_log.h"

#include "core/debug_log.h"
#include "services/http_text.h"

namespace http {
namespace {
constexpr int kDebugHttp = 3;  // the debug view's HTTP category (value 8)
}  // namespace

std::string LogLine(const platform::CalendarTime& local, std::string_view peer, std::string_view event,
                    std::string_view detail) {
  std::string line = DateText(local) + "  " + std::string(peer) + "  " + std::string(event) + " ";
  // Only the detail is cut, to kLogDetailLimit characters. The date, peer and event are kept
  // whole.
  line.append(detail.substr(0, kLogDetailLimit));
  return line;
}

void ServerLog::SetChanged(std::function<void()> changed) {
  std::lock_guard<std::mutex> hold(lock_);
  changed_ = std::move(changed);
}

void ServerLog::Add(std::string_view peer, std::string_view event, std::string_view detail) {
  std::string line = LogLine(platform::LocalNow(), peer, event, detail);
  DebugLine(kDebugHttp, "HTTPCALL", line);
  std::function<void()> changed;
  {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_front(std::move(line));
    if (lines_.size() > kLogLines) lines_.pop_back();
    changed = changed_;
  }
  // Calling the callback outside the lock lets it read Lines() without deadlocking on lock_.
  if (changed) changed();
}

void ServerLog::Dump(std::string_view head) { DebugLine(kDebugHttp, "HTTPCALL", head); }

std::vector<std::string> ServerLog::Lines() const {
  std::lock_guard<std::mutex> hold(lock_);
  return {lines_.begin(), lines_.end()};
}

}  // namespace http
