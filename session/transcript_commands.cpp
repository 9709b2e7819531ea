/*
 * Registers /save and /view, which hand a transcript name to the command window. An empty name is
 * passed on as it is, without an extension.
 */
#include "session/transcript_commands.h"

#include <string>

#include "core/display_transcript.h"
#include "core/text_format.h"
#include "platform/files.h"
#include "session/command_replies.h"

void RegisterTranscriptCommands(CommandTable& table, platform::Window window, const ChatCommandWindow& commandWindow) {
  RequireCommandWindow(commandWindow);
  table.Register("save", [commandWindow](const CommandCall& call) {
    const std::string file = NamedFile(call.argument);
    return commandWindow.saveTranscript(file.empty() ? file : WithTranscriptExtension(file, TranscriptType::Cvt));
  });
  table.Register("view", [window, commandWindow](const CommandCall& call) {
    // /noview ignores any argument and returns true even when no viewer was open.
    if (!call.on) {
      if (!commandWindow.closeTranscriptViewer()) CommandReply(window, "*** The transcript viewer is not open.");
      return true;
    }
    const std::string file = NamedFile(call.argument);
    // Only a named file is checked for existence.
    if (!file.empty() && !platform::FileExists(file)) {
      CommandReply(window, FormatString("*** No transcript '%s'", file.c_str()));
      return false;
    }
    commandWindow.viewTranscript(file);
    return true;
  });
}
