#pragma once
// The commands of the input line that switch or set one of the program's
// settings: each change is in force at once and, where it is a setting of
// the file, saved at once ([Options] with the key named).
//  - history, reverse, top, oldstyle, full, menu, scroll, snappy, marquee:
//    switches of [Options] History, Reverse, TopMost, OldStyle, FullScreen,
//    TopMenu, Scroll, SnappyHelp, Marquee with the on/off message; the window
//    applies those it shows;
//  - quiet, raw: the session's modes, with the on/off message (raw also
//    turns every filter off and greys the Min, Med and Max buttons);
//  - richtext: [Options] RichText on, /norichtext off;
//  - style: the whole Style word between 0 and 255;
//  - depth [0..8], delay milliseconds, linespace [0..16], automotd word:
//    see their handlers.
#include "session/command_context.h"
#include "session/command_table.h"

// Messages of the setting commands.
inline constexpr char kMotdDisabled[] = "*** Message Of The Day disabled.";
inline constexpr size_t kMotdKeyLimit = 64;

void RegisterSettingCommands(CommandTable& table, const CommandContext& context);
