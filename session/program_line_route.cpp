/*
 * Builds the typed line's route from the graph's parts and the window's side. The emote shortcut
 * and the command context both send their text through the router's SendChatText. A line counts as
 * sent only when the router reports Taken.
 */
#include "session/program_line_route.h"

#include "session/motd_command.h"
#include "session/program_commands.h"
#include "session/program_graph.h"

ProgramLineRoute::ProgramLineRoute(ProgramGraph& graph, const LineRouteWindowSide& side)
    : emotes_(graph.emotes,
              [this](std::string_view text, const RoutedLine& line) {
                return router_.SendChatText(text, LineKind::Emote, line, false) == LineOutcome::Taken;
              }),
      router_({commands_, emotes_, side.away, side.settings, graph.Macros(), graph.blend, side.sender, side.history,
               side.feedback}),
      context_{graph, side.window,
               [this](std::string_view text, LineKind kind, bool expandMacros, const RoutedLine& line) {
                 return router_.SendChatText(text, kind, line, expandMacros) == LineOutcome::Taken;
               }} {
  // The program's commands are registered first, then the window's own.
  RegisterProgramCommands(commands_, context_);
  side.registerWindowCommands(commands_);
}

LineOutcome ProgramLineRoute::SendMessageOfTheDay(const RoutedLine& line) {
  // A message of the day that was sent maps to Taken; anything else maps to Kept.
  return ::SendMessageOfTheDay(context_, line) ? LineOutcome::Taken : LineOutcome::Kept;
}
