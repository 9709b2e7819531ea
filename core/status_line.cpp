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
    if (waiting_ || !window_) return;
    waiting_ = true;
    window = window_;
  }
  if (platform::PostToWindow(window, message_, 0, 0)) return;
  std::lock_guard<std::mutex> lock(lock_);
  waiting_ = false;
}

std::string StatusTicker::Text() {
  std::lock_guard<std::mutex> lock(lock_);
  waiting_ = false;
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
