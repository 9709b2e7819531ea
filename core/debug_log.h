#pragma once
// Debug tracing for the debug window: a line is kept only while its bit of
// [Debug] `Flags` is set.
#include <functional>
#include <string_view>

// Debug bits of [Debug] Flags.
enum DebugBit : int {
  kDebugAlways = -1,         // kept whatever the flags ("PACKET", "RESYNCH")
  kDebugAllPackets = 0,      // every dispatched chat packet
  kDebugSelectedPackets = 1, // chat packets whose display category is shown
  kDebugErrorPackets = 2,    // chat packets with a non-zero status
  kDebugProxy = 4,           // connection routes and proxy exchanges ("PROXY")
  kDebugMalformed = 5,       // missing fields and unhandled chat packets
};

bool DebugEnabled(int bit);
// Records `text` under `tag` when `bit` is enabled.
void DebugLine(int bit, std::string_view tag, std::string_view text);

// Where debug lines go (the debug window; tests a recorder).
void SetDebugSink(std::function<void(std::string_view tag, std::string_view text)> sink);
