#pragma once
// The typed line's route as the program builds it: the command table with
// every handler of the program (RegisterProgramCommands), the ':' shortcut
// over the graph's emotes and the router, over the graph's parts and what
// the window gives. The graph owns it (ProgramGraph::AttachLineRoute); the
// window's thread uses it.
#include <functional>

#include "extras/emote_shortcut.h"
#include "session/command_context.h"
#include "session/command_table.h"
#include "session/typed_line_router.h"

class ProgramGraph;

// What the window gives the route: the settings a line is composed with, the
// window's chat connection, the input history, where the route's messages go,
// what the commands ask of the window, the away status (the window's: its
// timers and menu) and the registration of the commands the window owns.
// Each must outlive the route.
struct LineRouteWindowSide {
  LineSettingsSource& settings;
  ChatLineSender& sender;
  InputHistory& history;
  LineFeedback& feedback;
  CommandWindow& window;
  AwayHook& away;
  std::function<void(CommandTable&)> registerWindowCommands;
};

class ProgramLineRoute {
 public:
  ProgramLineRoute(ProgramGraph& graph, const LineRouteWindowSide& side);
  ProgramLineRoute(const ProgramLineRoute&) = delete;
  ProgramLineRoute& operator=(const ProgramLineRoute&) = delete;

  // TypedLineRouter::Route.
  LineOutcome Route(const RoutedLine& line) { return router_.Route(line); }
  // TypedLineRouter::SendChatText (the Emotes window's emotes).
  LineOutcome SendChatText(std::string_view text, LineKind kind, const RoutedLine& line, bool expandMacros) {
    return router_.SendChatText(text, kind, line, expandMacros);
  }
  // Sends the next message of the day (the trigger's kMotdMessage), composed
  // with `line`'s tool bar; `line.text` is not used.
  LineOutcome SendMessageOfTheDay(const RoutedLine& line);
  const CommandTable& Commands() const { return commands_; }

 private:
  CommandTable commands_;
  EmoteLineShortcut emotes_;
  TypedLineRouter router_;
  CommandContext context_;
};
