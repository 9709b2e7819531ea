#pragma once
// The room commands of the input line, over the room joins and the requests
// of the window's chat connection:
//   /join room (alias /room): joins the room ("%PREV%" is the previous room);
//     alone it asks for the room; not connected, the chat starts and the room
//     is joined after the login; /nojoin leaves the room.
//   /leave: leaves the current room (told to the server when connected; the
//     user list empties, no room is current or wanted); /noleave room joins
//     the room.
//   /refresh: joins the current room again.
//   /goto name: goes to the user's room. /invite name: invites the user.
//   /knock [room]: asks for a full room again and again (room_knock.h), the
//     room given (at most 64 characters) or the room last asked for, until
//     the user is in it; /noknock stops.
// A room text longer than a join carries, and a user name over 32
// characters, get the usage line and the input line keeps them.
#include "platform/post.h"
#include "session/chat_command_window.h"
#include "session/chat_room_model.h"
#include "session/command_table.h"
#include "session/room_joins.h"
#include "session/room_knock.h"

void RegisterRoomCommands(CommandTable& table, platform::Window window, RoomJoins& joins, RoomKnock& knock,
                          ChatRoomModel& model, const ChatCommandWindow& commandWindow);
