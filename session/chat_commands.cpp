/*
 * Fills one CommandTable with the chat-side input commands, handing each registrar only the
 * ProgramGraph parts it uses and, where it needs them, the window's callbacks.
 */
#include "session/chat_commands.h"

#include "session/address_commands.h"
#include "session/codepage_command.h"
#include "session/fasthost_command.h"
#include "session/list_commands.h"
#include "session/room_commands.h"
#include "session/textfile_command.h"
#include "session/transcript_commands.h"
#include "session/wire_commands.h"

void RegisterChatCommands(CommandTable& table, ProgramGraph& graph, const ChatCommandWindow& window) {
  // The room commands get the joins, knock and model parts, and the list commands additionally get
  // the filters and the buddy service.
  RegisterRoomCommands(table, graph.window, graph.joins, graph.knock, graph.model, window);
  RegisterListCommands(table, graph.window, graph.filters, graph.model, graph.buddyService, window);
  RegisterReplaceCommand(table, graph.window, graph.replacements, graph.settings, window);
  RegisterWireCommands(table, graph.window, graph.modes, window);
  RegisterClientCommands(table, graph.window, graph.model);
  RegisterCodePageCommand(table, graph.window, graph.blend);
  // The address and fast-host commands need nothing but the output window.
  RegisterAddressCommands(table, graph.window);
  RegisterTranscriptCommands(table, graph.window, window);
  RegisterTextFileCommand(table, graph.window, graph.paste, window);
  RegisterFastHostCommand(table, graph.window);
}
