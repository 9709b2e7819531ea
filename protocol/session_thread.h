#pragma once
// The chat session: one worker thread per session that connects to the chat
// server, starts chatting, reads and dispatches every incoming packet and, when
// the server asks for it, connects again (at most twice in a row).
#include <string>
#include <string_view>
#include <vector>

#include "platform/post.h"
#include "protocol/chat_session.h"

struct ChatSessionSetup {
  // The window whose connection slot holds the chat socket and whose display
  // takes the session's lines.
  platform::Window window = nullptr;
  // The session state (nullptr: the program's).
  ChatSession* session = nullptr;
  // The servers tried when the chosen one cannot be reached (empty: the
  // built-in list of the protocol in force).
  std::vector<std::string> fallbackHosts;
};

enum class StartChatResult {
  Started,
  NoCookie,       // no login cookie is held: the caller opens the login dialog
  AlreadyActive,  // a session with this Chat ID runs on this machine
  NotConfirmed,   // the user declined to send the name to a server outside the service
  ThreadFailed,
};

// Starts a session for the Chat ID: refuses without a login cookie; writes
// "*** A %s session is already active, choose a different Chat ID" when the
// named mutex "Corvelle:" + Chat ID is held; asks before connecting to a
// server outside the service's domain; then starts the session thread.
StartChatResult StartChat(const ChatSessionSetup& setup);

// The session thread's work on the calling thread: owns the named mutex,
// connects (offering the fallback servers after a failure and storing the one
// that answered as "Serv"), sends "start chatting" with the cookie from its
// "Y=", runs the receive loop of the protocol in force, honours server
// reconnect requests and ends the session. A disconnect while connecting
// (ClosePendingChatSocket) ends it quietly: no further attempt, no question;
// a server's reconnect request is not honoured after the user's disconnect.
// The caller has armed the chat connection (ArmChatConnect; StartChat does).
void RunChatSession(const ChatSessionSetup& setup);

// True when `host` is the service's domain or a host inside it.
bool IsServiceHost(std::string_view host);
// The login cookie from its first "Y=" on (the whole cookie without one).
std::string_view ChatLoginCookie(std::string_view cookie);
// The reconnect count after a receive loop: one more when the server asked
// for a reconnect, else 0; a third request in a row ends at 0 (no reconnect).
int NextReconnectCount(int count, bool requested);
