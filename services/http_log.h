#pragma once
// The server's event log: the newest 200 lines, newest first, each also
// written to the debug view under "HTTPCALL". Any thread may write; the
// server window reads.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace http {

inline constexpr size_t kLogLines = 200;
inline constexpr size_t kLogDetailLimit = 256;

// "<local date>  <peer>  <event> <detail cut to 256 characters>".
std::string LogLine(const platform::CalendarTime& local, std::string_view peer, std::string_view event,
                    std::string_view detail);

class ServerLog {
 public:
  // `changed` is called (on the writing thread, no lock held) after each line.
  void SetChanged(std::function<void()> changed);
  void Add(std::string_view peer, std::string_view event, std::string_view detail);
  // The request head as it arrived, for the debug view only.
  void Dump(std::string_view head);
  std::vector<std::string> Lines() const;  // newest first

 private:
  mutable std::mutex lock_;
  std::deque<std::string> lines_;
  std::function<void()> changed_;
};

}  // namespace http
