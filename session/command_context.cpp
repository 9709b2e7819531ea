/*
 * Forwards a command's system lines to CommandReply for the context's window.
 */
#include "session/command_context.h"

#include <string>

#include "session/command_replies.h"
#include "session/program_graph.h"

void CommandContext::SystemLine(std::string_view text) const { CommandReply(graph.window, text); }
