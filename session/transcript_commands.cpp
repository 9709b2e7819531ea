#include "session/transcript_commands.h"

#include <string>

#include "core/display_transcript.h"
#include "core/settings.h"
#include "core/text_format.h"
#include "platform/files.h"
#include "session/command_replies.h"

namespace {

// The file a transcript command names: its first blank trimmed away, the
// whole rest of the line (a name may hold spaces).
std::string NamedFile(std::string_view argument) {
  while (!argument.empty() && (argument.back() == ' ' || argument.back() == '\t')) argument.remove_suffix(1);
  return argument.empty() ? std::string() : BesideSettings(argument);
}

}  // namespace

void RegisterTranscriptCommands(CommandTable& table, platform::Window window, const ChatCommandWindow& commandWindow) {
  RequireCommandWindow(commandWindow);
  table.Register("save", [commandWindow](const CommandCall& call) {
    const std::string file = NamedFile(call.argument.value_or(""));
    return commandWindow.saveTranscript(file.empty() ? file : WithTranscriptExtension(file, TranscriptType::Cvt));
  });
  table.Register("view", [window, commandWindow](const CommandCall& call) {
    if (!call.on) {
      if (!commandWindow.closeTranscriptViewer()) CommandReply(window, "*** The transcript viewer is not open.");
      return true;
    }
    const std::string file = NamedFile(call.argument.value_or(""));
    if (!file.empty() && !platform::FileExists(file)) {
      CommandReply(window, FormatString("*** No transcript '%s'", file.c_str()));
      return false;
    }
    commandWindow.viewTranscript(file);
    return true;
  });
}
