#pragma once
// The commands that talk to the chat server or the login, over the requests
// of the window's chat connection:
//   /ping minutes: [Options] PingMinutes (0 becomes 13), saved; the ping timer
//     restarts and, when connected, a ping goes out at once. /ping alone tells
//     the period; /noping stops the timer (PingMinutes 0).
//   /roll [dice]: rolls the dice ("1" when nothing is given).
//   /rumor text (alias /rumour): turns the rumor display on and sends the text
//     on the back channel; /norumor turns the rumor display off.
//   /pkt hex-code text: sends a packet of that type (YCHT) or service (YMSG)
//     with the text, its backslash escapes decoded, as the payload; without
//     both parts the usage line.
//   /gossip [0/1]: switches the rumor display; /nogossip turns it off.
//   /login: starts the HTTP login with the stored name and password, unless
//     one runs; /logout: logs the chat session off.
//   /id [n]: [Options] ClientID, the user list's client colours, saved.
//   /useragent text: the HTTP User-Agent (at most 128 characters, no control
//     bytes), saved; /nouseragent restores the built-in one.
#include "platform/post.h"
#include "session/chat_command_window.h"
#include "session/chat_room_model.h"
#include "session/command_table.h"
#include "session/session_modes.h"

void RegisterWireCommands(CommandTable& table, platform::Window window, SessionModes& modes,
                          const ChatCommandWindow& commandWindow);
void RegisterClientCommands(CommandTable& table, platform::Window window, ChatRoomModel& model);
