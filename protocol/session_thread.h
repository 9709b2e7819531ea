#pragma once
// The chat session: one worker thread per session that connects to the chat
// server, starts chatting, reads and dispatches every incoming packet and, when
// the server asks for it, connects again (at most twice in a row).
#include <string>
#include <string_view>
#include <vector>

#include "platform/post.h"
#include "protocol/chat_connection.h"
#include "protocol/chat_events.h"
#include "protocol/chat_session.h"

struct ChatSessionSetup {
  // The window whose connection slot holds the chat socket and whose display
  // takes the session's lines.
  platform::Window window = nullptr;
  // The session state (nullptr: the program's).
  ChatSession* session = nullptr;
  // Where the session's events go (the session's chat client); StartChat
  // takes the window's registered receiver (WindowChatEvents) when it is
  // nullptr. It must outlive the session thread.
  ChatEvents* events = nullptr;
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

// Starts a session for the Chat ID: refuses without a login cookie; reports
// SessionActive when the named mutex of the Chat ID (SessionMutexName) is
// held; asks NonServiceServer (on the window's thread) before connecting to a
// server outside the service's domain; then starts the session thread
// (ThreadFailed also when no events receiver is known). Its notices go to
// setup.window.
StartChatResult StartChat(const ChatSessionSetup& setup);

// The session thread's work on the calling thread: owns the named mutex,
// connects (asking TryOtherChatServers on the window's thread after a failure
// and storing the fallback server that answered as "Serv"), fixes the protocol the chat port and the YMSG
// version flag choose on the session, sends "start chatting" with the cookie
// from its "Y=", runs the receive loop of that protocol, honours server
// reconnect requests and ends the session. The session's moments go to
// setup.events, its progress and failures as notices to setup.window. A
// disconnect while connecting (ClosePendingChatSocket) ends it quietly: no
// further attempt, no question; a server's reconnect request is not honoured
// after the user's disconnect. The caller has armed the chat
// connection (ArmChatConnect; StartChat does).
void RunChatSession(const ChatSessionSetup& setup);

// The session thread's receive on its connection once "start chatting" went
// out: a fresh receive state (counters, room state; the events hear
// ReceiveStarting), the receive loop of the connection's protocol until the
// connection ends, then ReceiveEnded.
void ReceiveOnConnection(ChatConnection& connection);

// The named mutex of a Chat ID: "Corvelle:" and the Chat ID lower-cased, so
// that one spelling holds it whatever case the user typed.
std::string SessionMutexName(std::string_view chatId);
// True when `host` is the service's domain or a host inside it.
bool IsServiceHost(std::string_view host);
// The login cookie from its first "Y=" on (the whole cookie without one).
std::string_view ChatLoginCookie(std::string_view cookie);
// The reconnect count after a receive loop: one more when the server asked
// for a reconnect, else 0; a third request in a row ends at 0 (no reconnect).
int NextReconnectCount(int count, bool requested);
