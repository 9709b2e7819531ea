#pragma once
// What the command handlers of the input line work with: the program's graph,
// the window the line was typed in, and the route's way of sending chat text.
// Registered handlers keep a reference to it, so it lives as long as the
// command table.
#include <functional>
#include <string_view>

#include "protocol/line_kind.h"
#include "session/command_window.h"
#include "session/routed_line.h"

class ProgramGraph;

// Sends `text` as a line of `kind` the way the route sends chat text
// (composed with the line's tool bar, macros expanded when `expandMacros`);
// true when it was sent.
using ChatTextSender =
    std::function<bool(std::string_view text, LineKind kind, bool expandMacros, const RoutedLine& line)>;

struct CommandContext {
  ProgramGraph& graph;
  CommandWindow& window;
  ChatTextSender sendText;

  // A system line of a command in the window's display.
  void SystemLine(std::string_view text) const;
};
