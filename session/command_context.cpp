#include "session/command_context.h"

#include <string>

#include "core/display.h"
#include "session/program_graph.h"

void CommandContext::SystemLine(std::string_view text) const {
  ChatPrint(graph.window, LineStyle::Error, std::string(text) + "\r\n");
}
