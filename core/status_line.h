#pragma once
// Short progress texts for the status ticker of the main window.
#include <functional>
#include <string_view>

// Shows `text` on the status ticker while it is enabled.
void ShowStatus(std::string_view text);

// Where status texts go (the main window installs the ticker; tests a
// recorder). An empty function drops them.
void SetStatusSink(std::function<void(std::string_view)> sink);
