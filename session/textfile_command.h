#pragma once
// /textfile filename: the file (found beside the settings file when the name
// is relative) sent to the room as a timed paste, one piece each multi-line
// delay ([Options] Delay), the first at once; /notextfile stops it.
#include "platform/post.h"
#include "session/chat_command_window.h"
#include "session/command_table.h"
#include "session/timed_paste.h"

// The shortest period between two pieces, whatever the delay says.
inline constexpr unsigned kPasteMinimumPeriodMs = 1000;
// The period of the paste timer for [Options] Delay.
unsigned PastePeriodMs(int delayMs);

void RegisterTextFileCommand(CommandTable& table, platform::Window window, TimedPaste& paste,
                             const ChatCommandWindow& commandWindow);
