/*
 * Runs one chat session per Chat ID on a worker thread. StartChat checks the cookie, probes the
 * Chat ID's named mutex and confirms servers outside the service, then hands a heap-allocated
 * ThreadStart to SessionThreadEntry, which owns it and calls RunChatSession. RunChatSession holds
 * the named mutex for the whole run, connects with fallback hosts, sends start-chatting with the
 * cookie's "Y=" part, runs ReceiveOnConnection and loops while the server requests reconnects.
 * Counters and connectionState live in the shared ChatSession, which SendPacket also updates.
 */
#include "protocol/session_thread.h"

#include <memory>

#include "core/app_record.h"
#include "core/chars.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/service_hosts.h"
#include "core/strings.h"
#include "net/connect.h"
#include "net/connection_slots.h"
#include "net/local_address.h"
#include "net/open_connection.h"
#include "net/workers.h"
#include "platform/sockets.h"
#include "platform/threads.h"
#include "protocol/dispatch.h"
#include "protocol/name_case.h"
#include "protocol/protocol_mode.h"
#include "protocol/protocol_notices.h"
#include "protocol/requests.h"
#include "protocol/socket_transport.h"
#include "protocol/window_events.h"

namespace {
// NextReconnectCount turns a third request in a row into 0, which ends the session loop.
constexpr int kMaxReconnects = 2;

void Tell(platform::Window window, ProtocolNotice::Kind kind) { Notify(window, {.kind = kind}); }

std::vector<std::string> FallbackHosts(const ChatSessionSetup& setup) {
  if (!setup.fallbackHosts.empty()) return setup.fallbackHosts;
  return BuiltInChatHosts();
}

// True when the user or the program has called the connection off.
bool Stopped() { return App().closing.load() || ChatConnectCancelled(); }

// Connects to the chat server, offering the fallback list after a failure
// (not after a disconnect: that ends the attempt quietly).
platform::Socket ConnectToChat(const ChatSessionSetup& setup) {
  AppRecord& app = App();
  const int port = app.options.Port;
  platform::Socket socket = OpenConnection(setup.window, app.chatServer.str().c_str(), port, false, "Chat", true);
  // Returns at once when the first connect worked or the attempt was called off, so the fallback
  // question comes only after a real failure.
  if (socket != platform::kNoSocket || Stopped()) return socket;
  if (!Confirm(setup.window, {ProtocolQuestion::Kind::TryOtherChatServers, {}})) return platform::kNoSocket;
  for (const std::string& host : FallbackHosts(setup)) {
    if (Stopped()) break;
    socket = OpenConnection(setup.window, host.c_str(), port, false, "Chat", true);
    // The first fallback that answers becomes the chosen server and is saved as Options/Serv, so
    // later sessions start there.
    if (socket != platform::kNoSocket) {
      app.chatServer = host;
      WriteIniString("Options", "Serv", host.c_str());
      break;
    }
  }
  return socket;
}

// The user asked to disconnect the connection that just ended (slot 7).
bool UserDisconnected(platform::Window window) {
  auto state = ReadWindowSlot(window, kSlotCloseState);
  // A missing slot counts as not disconnected; any close state other than open counts as the
  // user's disconnect.
  return state && *state != kConnectionOpen;
}

struct ThreadStart {
  ChatSessionSetup setup;
};

void SessionThreadEntry(void* argument) {
  // Takes ownership of the ThreadStart that StartChat allocated and frees it when the session
  // returns.
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
  RunChatSession(start->setup);
}
}  // namespace

std::string SessionMutexName(std::string_view chatId) { return "Corvelle:" + LowerCase(chatId); }

bool IsServiceHost(std::string_view host) {
  const std::string_view domain = service::kServiceDomain;
  // A host of the domain's own length passes only when it equals the domain ignoring case. A
  // longer host needs a dot just before the suffix, so for domain D, "x.D" passes but "xD" does
  // not.
  if (host.size() == domain.size()) return EndsWithNoCase(host, domain);
  return host.size() > domain.size() && host[host.size() - domain.size() - 1] == '.' && EndsWithNoCase(host, domain);
}

std::string_view ChatLoginCookie(std::string_view cookie) {
  // E.g. "T=a; Y=b" yields "Y=b".
  size_t y = cookie.find("Y=");
  return y == std::string_view::npos ? cookie : cookie.substr(y);
}

int NextReconnectCount(int count, bool requested) {
  if (!requested) return 0;
  // Trace: requests in a row give 1, then 2, then 0, since 3 exceeds kMaxReconnects.
  return count + 1 > kMaxReconnects ? 0 : count + 1;
}

StartChatResult StartChat(const ChatSessionSetup& setup) {
  if (LoginCookie().empty()) return StartChatResult::NoCookie;
  const std::string chatId = ChatName();
  {
    // The probe only tests the name and goes out of scope here. RunChatSession takes the mutex
    // again on the worker and checks once more, since another start may win in between.
    platform::NamedMutex probe;
    if (!probe.Create(SessionMutexName(chatId))) {
      Notify(setup.window, {.kind = ProtocolNotice::Kind::SessionActive, .subject = chatId});
      return StartChatResult::AlreadyActive;
    }
  }
  const std::string server = App().chatServer.str();
  if (!IsServiceHost(server) && !Confirm(setup.window, {ProtocolQuestion::Kind::NonServiceServer, server}))
    return StartChatResult::NotConfirmed;
  auto* start = new ThreadStart{setup};
  // Events default to the window's registered receiver; with none, the ThreadStart is freed and
  // the start fails.
  if (!start->setup.events) start->setup.events = WindowChatEvents(setup.window);
  if (!start->setup.events) {  // the window keeps no chat client
    delete start;
    return StartChatResult::ThreadFailed;
  }
  // Arming comes before the thread starts, because RunChatSession expects an armed connection.
  ArmChatConnect();
  // If the thread does not start, the ThreadStart was never handed over, so it is freed here;
  // otherwise the thread owns it.
  if (!StartWorker(SessionThreadEntry, start)) {
    delete start;
    return StartChatResult::ThreadFailed;
  }
  return StartChatResult::Started;
}

void ReceiveOnConnection(ChatConnection& connection) {
  ChatSession& session = connection.session;
  // Receive counters and room state reset on every connection, reconnects included. The sent
  // counters reset only once per session, in RunChatSession.
  session.counters.packetsReceived = 0;
  session.counters.errorPackets = 0;
  session.counters.messagesReceived = 0;
  session.resetRoomState();
  connection.events.SessionMoment(SessionEvent::ReceiveStarting);
  if (connection.ycht())
    RunYchtReceiveLoop(connection);
  else
    RunYmsgReceiveLoop(connection);
  // Room authorisation ends with the receive loop, before the receiver hears ReceiveEnded.
  session.roomAuthorised = false;
  connection.events.SessionMoment(SessionEvent::ReceiveEnded);
}

void RunChatSession(const ChatSessionSetup& setup) {
  // With no session given, the program-wide session is used.
  ChatSession& session = setup.session ? *setup.session : ProgramChatSession();
  ChatEvents& events = *setup.events;
  const platform::Window window = setup.window;
  const std::string chatId = ChatName();
  platform::NamedMutex mutex;
  // Owning this mutex for the whole run blocks a second session of the same Chat ID. A start that
  // lost the race is told SessionMutexTaken and returns.
  if (!mutex.Create(SessionMutexName(chatId))) {
    Tell(window, ProtocolNotice::Kind::SessionMutexTaken);
    return;
  }
  UpdateLocalAddress();
  session.counters.packetsSent = 0;
  session.counters.messagesSent = 0;
  events.SessionMoment(SessionEvent::Started);
  Tell(window, ProtocolNotice::Kind::ChatStarting);

  SocketTransport transport(window);
  ChatConnection connection{window, transport, session, events};
  bool firstAttempt = true;
  int reconnects = 0;
  do {
    session.connectionState = kConnectionConnecting;
    platform::Socket socket = ConnectToChat(setup);
    // A failed connect, or a disconnect before the socket is stored, ends the loop with reconnects
    // at 0, so ReceiveEnded is still told.
    if (socket == platform::kNoSocket) {
      reconnects = 0;
      break;
    }
    if (!SetWindowSocket(window, socket)) {  // a disconnect came first
      reconnects = 0;
      break;
    }
    session.connectionState = kConnectionConnected;
    // The protocol is fixed anew on every connection, from the chat port and the YMSG version
    // flag.
    session.FixProtocol(ProtocolOfPort(), App().ymsgVersion10.load() != 0);
    RememberNameCase(chatId);
    std::string cookie(ChatLoginCookie(LoginCookie()));
    // A failed start-chatting is reported with the last socket error and skips receiving, but
    // still reaches the reconnect check.
    if (StartChatting(connection, chatId, cookie) <= 0) {
      Notify(window, {.kind = ProtocolNotice::Kind::ChatStartFailed, .number = platform::LastSocketError()});
    } else {
      // ReceiveStarted is told only for the first connection that started chatting, not after
      // reconnects.
      if (firstAttempt) Tell(window, ProtocolNotice::Kind::ReceiveStarted);
      firstAttempt = false;
      ReceiveOnConnection(connection);
    }
    reconnects = NextReconnectCount(reconnects, transport.TakeReconnectRequest());
    if (reconnects != 0) {
      Tell(window, ProtocolNotice::Kind::Reconnecting);
      // The old connection is closed before the loop connects again.
      CloseWindowConnection(window);
    }
  } while (reconnects != 0 && !Stopped() && !UserDisconnected(window));
  // ReceiveEnded is skipped when a pending reconnect was cut off because the user or the program
  // stopped the session.
  if (reconnects == 0) Tell(window, ProtocolNotice::Kind::ReceiveEnded);
  CloseWindowConnection(window);
  session.connectionState = kConnectionIdle;
  events.SessionMoment(SessionEvent::Ended);
  Tell(window, ProtocolNotice::Kind::Disconnected);
  // The named mutex is released last, after the events heard Ended.
  mutex.Release();
}
