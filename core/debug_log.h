#pragma once
// Debug tracing for the debug window: a line is kept only while its bit of
// [Debug] `Flags` is set.
#include <functional>
#include <string_view>

// Debug bits of [Debug] Flags.
enum DebugBit : int {
  kDebugProxy = 4,  // connection routes and proxy exchanges ("PROXY")
};

bool DebugEnabled(int bit);
// Records `text` under `tag` when `bit` is enabled.
void DebugLine(int bit, std::string_view tag, std::string_view text);

// Where debug lines go (the debug window; tests a recorder).
void SetDebugSink(std::function<void(std::string_view tag, std::string_view text)> sink);
