#pragma once
// The transcript commands of the input line:
// - /save [name]: the main display saved as a transcript under `name` (its
//   type from the extension, ".cvt" added when it has none; a relative name
//   lies beside the settings file); without a name the Save dialog. A save
//   that could not be written keeps the line.
// - /view [file]: the transcript viewer on `file` (found as /save names it);
//   without one the Open dialog; a file that does not exist is refused and
//   the line stays. /noview closes the viewer.
#include "platform/post.h"
#include "session/chat_command_window.h"
#include "session/command_table.h"

void RegisterTranscriptCommands(CommandTable& table, platform::Window window, const ChatCommandWindow& commandWindow);
