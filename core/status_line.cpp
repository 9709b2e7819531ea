#include "core/status_line.h"

#include "platform/hook.h"

namespace {
Hook<void(std::string_view)> g_status;
}

void SetStatusSink(std::function<void(std::string_view)> sink) { g_status.Set(std::move(sink)); }

void ShowStatus(std::string_view text) { g_status.Fire(text); }
