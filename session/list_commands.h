#pragma once
// The commands of the ignore list, the buddy list, the user list and the
// replacements:
//   /ignore name [days]: ignores the user, reported, with the "ignore" event
//     macro; the days are the number after the first blank (0, this session
//     only, when no digits follow; at most 9999), else [Options]
//     ExpireIgnore. /noignore name un-ignores. Alone it opens the ignore
//     dialog. The list is saved at once.
//   /bud name: adds a buddy (also on the service); /nobud name deletes one;
//     /bud alone opens the buddy window.
//   /unbud name: removes the user from the buddy list the service keeps
//     (its own list is left as it is); needs the login's cookie in YCHT.
//   /list, /nolist: show and hide the user list.
//   /blend: opens the Blender dialog.
//   /replace name value: defines a replacement; /replace [name] opens the
//     Replace dialog; /noreplace name deletes it. Saved at once.
// A name over 32 characters (a replacement name over 64) gets the usage line.
#include "core/settings.h"
#include "platform/post.h"
#include "session/chat_command_window.h"
#include "session/chat_filters.h"
#include "session/chat_room_model.h"
#include "session/command_table.h"
#include "session/replacement_list.h"

void RegisterListCommands(CommandTable& table, platform::Window window, ChatFilters& filters, ChatRoomModel& model,
                          BuddyService& buddyService, const ChatCommandWindow& commandWindow);
void RegisterReplaceCommand(CommandTable& table, platform::Window window, ReplacementList& replacements,
                            const IniFile& settings, const ChatCommandWindow& commandWindow);
