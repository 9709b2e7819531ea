#pragma once
// The main window's side of the login, as portable functions the window calls
// from its message handlers: the Login, Chat and AutoConnect commands, the
// start-up rule and the end of the chat login (application message 9).
#include "platform/post.h"
#include "protocol/chat_connection.h"
#include "protocol/login.h"

// Application message 9: the chat login succeeded (posted by the chat
// session when the chat server accepted the login).
inline constexpr unsigned kChatLoginCompleteMessage = platform::kAppMessage + 9;

// The login request the settings describe: AuthHost (a "host:port" value
// gives the port, else AuthPort, 80 when 0), the Chat ID and password,
// AuthPost and the auto-connect flag.
LoginRequest LoginRequestFromSettings(platform::Window window);

enum class LoginCommandAction { ShowLoginPanel, LoggingIn, Refused };
// The Login command. Refused (AlreadyLoggingIn) while a login runs. An
// automatic command (code kAutomaticLogin) with name and password known starts
// the login at once; otherwise the Login panel opens.
LoginCommandAction OnLoginCommand(platform::Window window, unsigned code);

enum class ChatCommandAction { ShowLoginPanel, ShowChatPanel };
// The Chat command: the Chat panel, or the Login panel while no login cookie is held.
ChatCommandAction OnChatCommand();

// Sets the auto-connect flag ([Options] AutoConnect). Switching it off, or on
// while no login cookie is held, removes the stored Cookie.
void SetAutoConnect(bool on);

enum class StartupLogin { Connecting, LoginPosted, Nothing };
// The start-up rule: reads the stored Cookie (at most 512 characters); unless
// Ctrl is held, with cookie, Chat ID and start room all known, loads the
// identities and, on a worker, fetches the account lists and starts the chat
// session; otherwise posts the Login command, automatic when auto-connect is
// on. Ctrl held: nothing happens.
StartupLogin RunStartupLogin(platform::Window window, bool ctrlHeld);

// Application message 9: joins the wanted room on `connection` (the session's
// wanted room: the start room until the user asks for another), or reports
// NotInAnyRoom without one, then gives the weak-password warning when it
// applies.
void OnChatLoginComplete(ChatConnection& connection);
// The same on the window's own chat connection (its socket slot and its
// registered events receiver; nothing without one).
void OnChatLoginComplete(platform::Window window);
