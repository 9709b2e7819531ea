/*
 * ShowStatus hands each text to the sink last installed. A StatusTicker keeps the latest text
 * under its own lock, posts the window message outside that lock, and returns the text when the
 * window asks for it.
 */
#include "core/status_line.h"

#include "platform/hook.h"

namespace {
Hook<void(std::string_view)> g_status;
}

void SetStatusSink(std::function<void(std::string_view)> sink) { g_status.Set(std::move(sink)); }

void ShowStatus(std::string_view text) { g_status.Fire(text); }

void StatusTicker::Show(std::string_view text) {
  platform::Window window;
  {
    std::lock_guard<std::mutex> lock(lock_);
    text_.assign(text);
    window = window_;
  }
  if (window) posted_.Post(window, message_);
}

std::string StatusTicker::Text() {
  // The waiting message is marked as taken before the text is copied, so a Show that comes after
  // this read posts again.
  posted_.Taken();
  std::lock_guard<std::mutex> lock(lock_);
  return text_;
}

void StatusTicker::Close() {
  std::lock_guard<std::mutex> lock(lock_);
  window_ = nullptr;
}

void SetStatusTicker(std::shared_ptr<StatusTicker> ticker) {
  if (!ticker) return SetStatusSink({});
  SetStatusSink([ticker = std::move(ticker)](std::string_view text) { ticker->Show(text); });
}
