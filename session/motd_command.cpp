/*
 * Connects /motd to the graph's MessagesOfTheDay and sends each line it yields as SPEAK through
 * the context's sendText.
 */
#include "session/motd_command.h"

#include "session/program_graph.h"

bool SendMessageOfTheDay(const CommandContext& context, const RoutedLine& line) {
  const std::optional<std::string> message = context.graph.motd.Next();
  if (!message) {
    context.SystemLine(kNoMotdText);
    return false;
  }
  return context.sendText(*message, LineKind::Speak, true, line);
}

void RegisterMotdCommand(CommandTable& table, const CommandContext& context) {
  // The context is captured by reference, so it must outlive the table entry.
  table.Register("motd", [&context](const CommandCall& call) { return SendMessageOfTheDay(context, call.line); });
}
