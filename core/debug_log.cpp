/*
 * Debug lines go through one process-wide hook to the sink set last; none pass while no
 * application record exists.
 */
#include "core/debug_log.h"

#include "core/app_record.h"
#include "platform/hook.h"

namespace {
Hook<void(std::string_view, std::string_view)> g_debug;
}

// A negative bit passes whatever the flags; bit 4 tests the flag value 16.
bool DebugEnabled(int bit) { return AppRecordExists() && (bit < 0 || (App().debugFlags >> bit & 1)); }

void SetDebugSink(std::function<void(std::string_view, std::string_view)> sink) { g_debug.Set(std::move(sink)); }

void DebugLine(int bit, std::string_view tag, std::string_view text) {
  if (DebugEnabled(bit)) g_debug.Fire(tag, text);
}
