/*
 * Runs the web login and the account-list fetch on worker threads, reporting each step to the
 * window. StartLogin claims the single running flag and hands a heap copy of the request to
 * LoginWorker, which runs RunLogin. RunLogin tries the chosen authentication server and, after a
 * question, the fallback hosts through TryAuthServer, which connects and calls Authenticate. Both
 * the login reply and the account-list reply go through ReadAccountReply and ApplyAccountReply
 * into the window's registered LoginOutlets. The login cookie is shared program state:
 * Authenticate empties it first and sets it only after a good reply, and FetchAccountLists
 * replaces it only while its generation is unchanged.
 */
#include "protocol/login.h"

#include <atomic>
#include <memory>

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/strings.h"
#include "core/url_codec.h"
#include "net/open_connection.h"
#include "net/transfer.h"
#include "net/workers.h"
#include "platform/clock.h"
#include "platform/window_registry.h"
#include "protocol/chat_session.h"
#include "protocol/http_client.h"
#include "protocol/identities.h"
#include "protocol/protocol_notices.h"
#include "protocol/session_thread.h"

namespace {

// Set by StartLogin's compare-exchange and cleared by RunLogin or by a failed worker start, so at
// most one login runs; g_lastResult keeps kLoginFailed until the first login ends.
std::atomic<bool> g_loginRunning{false};
std::atomic<int> g_lastResult{kLoginFailed};

constexpr const char kAuthAction[] = "Authenticate";
constexpr const char kListsAction[] = "connect to the room list server";
constexpr const char kListsPath[] = "/config/get_buddylist?.src=bl";

// Maps each window to the outlets given to SetWindowLoginOutlets; a window with no entry makes
// Authenticate, RunLogin, StartLogin and FetchAccountLists stop at once.
WindowRegistry<LoginOutlets> g_outlets;

void Tell(platform::Window window, ProtocolNotice::Kind kind) { Notify(window, {.kind = kind}); }

// The window's outlets, or nothing (NoLoginOutlets is reported then).
LoginOutlets* OutletsOf(platform::Window window) {
  LoginOutlets* outlets = WindowLoginOutlets(window);
  if (!outlets) Tell(window, ProtocolNotice::Kind::NoLoginOutlets);
  return outlets;
}

// Unlike OutletsOf, this silently skips a window without outlets and reports nothing.
void SetState(platform::Window window, LoginWindowState state) {
  if (LoginOutlets* outlets = WindowLoginOutlets(window)) outlets->WindowState(state);
}

// The buffer holds kLoginFieldMax bytes plus the terminator, and its size is what UrlEncode is
// given, which is how each encoded form value stays within that limit.
std::string Encoded(std::string_view value) {
  std::string text(value);
  char out[kLoginFieldMax + 1];
  UrlEncode(out, text.c_str(), sizeof out, true);
  return out;
}

// Reads a reply on top of `cookie` and applies what it said; the reply's
// notices go to `window`.
LoginResult ReadAccountReply(platform::Window window, LoginOutlets& outlets, std::string_view label,
                             std::string_view reply, CookieStore& cookie) {
  AccountReply parsed = ParseAccountReply(label, reply, cookie, platform::UnixNow());
  ApplyAccountReply(window, outlets, parsed);
  return parsed.result;
}

// The last reply ended early: cut off by the server or by the time-out (the
// exchange has said so), or shorter than its header announced (reported here
// as ReplyIncomplete by `what`).
bool ReplyBroken(platform::Window window, const HttpReply& reply, const char* what) {
  if (reply.outcome != HttpOutcome::Replied) return true;
  if (reply.bounded || !HttpReplyCut(reply.text)) return false;
  Notify(window, {.kind = ProtocolNotice::Kind::ReplyIncomplete, .subject = what});
  return true;
}

struct LoginStart {
  LoginRequest request;
};

// Takes ownership of the LoginStart that StartLogin allocated, so the copied request is freed when
// RunLogin returns.
void LoginWorker(void* argument) {
  std::unique_ptr<LoginStart> start(static_cast<LoginStart*>(argument));
  RunLogin(start->request);
}

// True when the cookie has no "p" parameter, or has one of 32 characters or more that the buffer
// refuses, or has one ending in "0000" in any case. For example, p=12340000 asks for the lists and
// p=12345678 does not.
bool CookieAsksForLists(const std::string& cookie) {
  char p[32];
  if (!CookieParam(cookie, "p", p, sizeof p)) return true;
  return EndsWithNoCase(p, "0000") != nullptr;
}

}  // namespace

void SetWindowLoginOutlets(platform::Window window, LoginOutlets* outlets) { g_outlets.Set(window, outlets); }

LoginOutlets* WindowLoginOutlets(platform::Window window) { return g_outlets.Find(window); }

// The code goes in the high 16 bits of wParam and the command in the low 16 bits: Login with
// kAutomaticLogin is (5 << 16) | 40100 = 367780.
bool PressWindowCommand(platform::Window window, unsigned command, unsigned code) {
  return platform::PostToWindow(window, kWindowCommandMessage, (static_cast<uintptr_t>(code) << 16) | command, 0);
}

std::string LoginForm(std::string_view name, std::string_view password) {
  return ".src=&login=" + Encoded(name) + "&passwd=" + Encoded(password) + "&n=1";
}

// POST declares the form length plus 2 for the CR LF that ends the body, so a 40-byte form gives
// "Content-Length: 42". GET puts the form in the path and sends only CR LF as the body.
HttpRequest LoginHttpRequest(std::string_view name, std::string_view password, bool post) {
  HttpRequest request;
  const std::string form = LoginForm(name, password);
  if (post) {
    request.method = "POST";
    request.path = "/config/login";
    request.clientLines = "Content-Length: " + std::to_string(form.size() + 2) + "\r\n";
    request.body = form + "\r\n";
  } else {
    request.path = "/config/login?" + form;
    request.body = "\r\n";
  }
  return request;
}

void ApplyAccountReply(platform::Window window, LoginOutlets& outlets, const AccountReply& reply) {
  for (const std::string& notice : reply.notices)
    Notify(window, {.kind = ProtocolNotice::Kind::AccountNotice, .subject = notice});
  if (reply.hasAccountLogin) ProgramChatSession().setAccountLogin(reply.accountLogin);
  for (const std::string& name : reply.ignoreNames) outlets.AddIgnore(name);
  for (const std::string& name : reply.identities) ProgramIdentities().Add(name);
  // BuddyListChanged is called before and after the buddies are added, once with the list as it
  // was and once with them in; a reply with no buddies leaves the title untouched.
  if (!reply.buddies.empty()) {
    const std::string title = ChatName() + "'s Buddys";
    outlets.BuddyListChanged(title);
    for (const BuddyEntry& buddy : reply.buddies) outlets.AddBuddy(buddy, kBuddyKnownToMessenger);
    outlets.BuddyListChanged(title);
  }
  for (const std::string& line : reply.bodyLines) DebugLine(kDebugAlways, "LOGIN", line);
}

LoginResult Authenticate(platform::Window window, platform::Socket socket, const ServiceHost& host,
                         std::string_view name, std::string_view password, bool post) {
  LoginOutlets* outlets = OutletsOf(window);
  if (!outlets) return kLoginFailed;
  // The cookie and identities are emptied before anything is sent, so a failed attempt leaves no
  // cookie of an earlier login for OnChatCommand or the saved settings.
  SetLoginCookie({});
  ProgramIdentities().Clear();
  const std::string text = BuildHttpRequest(LoginHttpRequest(name, password, post), host, CurrentHttpContext(host));
  SetState(window, LoginWindowState::Waiting);
  HttpReply reply = ExchangeHttp(window, socket, text, kLoginReplyLimit, kAuthAction, HttpReplyTimeoutMs());
  if (ReplyBroken(window, reply, kAuthAction)) return kLoginFailed;
  if (reply.text.empty()) {
    Tell(window, ProtocolNotice::Kind::EmptyLoginReply);
    return kLoginFailed;
  }
  CookieStore cookie;
  // The reply's cookies collect in a fresh store; the program's cookie is set from it only on
  // kLoginOk.
  LoginResult result = ReadAccountReply(window, *outlets, host.name, reply.text, cookie);
  if (result == kLoginOk) SetLoginCookie(cookie.Text());
  // An accepted login that set no cookie becomes kLoginNoCookie, which RunLogin reports together
  // with the host and port.
  return result == kLoginOk && cookie.Empty() ? kLoginNoCookie : result;
}

LoginResult TryAuthServer(const LoginRequest& request, const ServiceHost& host, bool quiet) {
  SetState(request.window, LoginWindowState::Connecting);
  LoginResult result = kLoginFailed;
  // A quiet attempt passes no window to OpenConnection, so fallback servers that cannot be reached
  // do not fill the display.
  platform::Socket socket =
      OpenConnection(quiet ? nullptr : request.window, host.name.c_str(), host.port, true, kAuthAction, false);
  if (socket != platform::kNoSocket) {
    SetState(request.window, LoginWindowState::Connected);
    result = Authenticate(request.window, socket, host, request.name, request.password, request.post);
    CloseQuiet(socket);
  }
  // Only a host that accepted the login is written to the settings, and LoginRequestFromSettings
  // starts the next login there.
  if (result == kLoginOk) {
    App().authHost = host.name;
    App().options.AuthPort = host.port;
    WriteIniString("Options", "AuthHost", host.name.c_str());
    WriteIniInt("Options", "AuthPort", host.port);
    Notify(request.window, {.kind = ProtocolNotice::Kind::LoginOk, .subject = host.name});
    FetchAccountLists(request.window, true);
  }
  // Idle is set on every path, including a failed connection, so the window does not stay in
  // Connecting or Waiting.
  SetState(request.window, LoginWindowState::Idle);
  return result;
}

LoginResult RunLogin(const LoginRequest& request) {
  AppRecord& app = App();
  const platform::Window window = request.window;
  LoginOutlets* outlets = OutletsOf(window);
  if (!outlets) {
    g_lastResult = kLoginFailed;
    g_loginRunning = false;
    return kLoginFailed;
  }
  outlets->ClearBuddyLists();
  Tell(window, ProtocolNotice::Kind::Authenticating);
  // The first attempt is not quiet, so a connection error for the chosen server is shown.
  LoginResult result = TryAuthServer(request, request.host, false);
  // Results below kLoginRejected lead to the question about other servers. The loop then tries
  // each fallback host on port 80, quietly, and stops once a result reaches kLoginRejected or the
  // program is closing. A declined question runs no fallback.
  if (result < kLoginRejected && !app.closing.load()) {
    const bool fallback = Confirm(window, {ProtocolQuestion::Kind::TryOtherAuthServers, request.host.name});
    for (size_t i = 0; fallback && i < std::size(service::kAuthHosts); ++i) {
      if (result >= kLoginRejected || app.closing.load()) break;
      result = TryAuthServer(request, {service::kAuthHosts[i], 80}, true);
    }
  }
  // The running flag is cleared before the cookie is saved and the window commands are posted, so
  // the Login or Chat command handled afterwards does not find a login still running.
  g_lastResult = result;
  g_loginRunning = false;
  if (app.closing.load()) return result;
  if (result == kLoginOk) {
    const std::string cookie = LoginCookie();  // the account lists may have found it stale
    // The cookie is kept in the settings only for auto-connect with PassKeep on and a non-empty
    // cookie; every other case deletes any stored one.
    if (request.autoConnect && app.options.PassKeep != 0 && !cookie.empty()) {
      WriteIniString("Options", "Cookie", cookie.c_str());
      ProgramIdentities().Save();
    } else {
      MainIni().DeleteKey("Options", "Cookie");
    }
    outlets->ReloadBuddyFile();
    // Auto-connect starts the chat session directly; otherwise the Chat command is posted to the
    // window.
    if (request.autoConnect) {
      ChatSessionSetup setup;
      setup.window = window;
      StartChat(setup);
    } else {
      PressWindowCommand(window, kCommandChat);
    }
    return result;
  }
  // The reason is always written: without it a failed login would only
  // reopen the Login panel, leaving the user to guess what went wrong.
  Tell(window, ProtocolNotice::Kind::LoginFailed);
  if (result == kLoginNoCookie)
    Notify(window, {.kind = ProtocolNotice::Kind::NoCookie, .subject = request.host.name, .number = request.host.port});
  else if (result == kLoginRejected)
    Tell(window, ProtocolNotice::Kind::NamePasswordError);
  // Every failed result ends by posting Login with code 0, which OnLoginCommand answers with the
  // Login panel.
  PressWindowCommand(window, kCommandLogin);
  return result;
}

bool StartLogin(const LoginRequest& request) {
  if (!OutletsOf(request.window)) return false;
  bool idle = false;
  // The compare-exchange from false to true both tests and claims the flag, so two Login presses
  // at once start one worker and the other gets AlreadyLoggingIn.
  if (!g_loginRunning.compare_exchange_strong(idle, true)) {
    Tell(request.window, ProtocolNotice::Kind::AlreadyLoggingIn);
    return false;
  }
  auto* start = new LoginStart{request};
  // If no worker starts, the request is freed and the flag released here, because RunLogin will
  // never run to clear it.
  if (!StartWorker(LoginWorker, start)) {
    delete start;
    g_loginRunning = false;
    return false;
  }
  return true;
}

bool LoginRunning() { return g_loginRunning.load(); }

LoginResult LastLoginResult() { return static_cast<LoginResult>(g_lastResult.load()); }

void FetchAccountLists(platform::Window window, bool afterLogin) {
  const std::string chatId = ChatName();
  // The cookie is copied together with its generation, which lets the end of the fetch tell
  // whether a login stored a newer cookie meanwhile.
  const LoginCookieCopy held = LoginCookieWithGeneration();
  const std::string& cookie = held.text;
  // After a login, the fetch is skipped when the Chat ID is already among the identities and the
  // cookie does not ask for the lists; a fetch that is not after a login is never skipped here.
  if (afterLogin && ProgramIdentities().Contains(chatId) && !CookieAsksForLists(cookie)) return;
  LoginOutlets* outlets = OutletsOf(window);
  if (!outlets) return;
  Tell(window, ProtocolNotice::Kind::LoadingNamelists);
  SetState(window, LoginWindowState::Connecting);
  const ServiceHost host = ConfiguredServiceHost(service::kBuddyServerKey, service::kDefaultBuddyServer);
  HttpRequest request;
  request.path = kListsPath;
  // The Chat ID is sent with the cookie only when both are known: cookie "Y=a" and ID "abc" give
  // "Y=a; CHT=chid=abc&face=".
  if (!cookie.empty() && !chatId.empty()) request.cookie = cookie + "; CHT=chid=" + chatId + "&face=";
  HttpReply reply = FetchHttp(window, host, request, kAccountListLimit, kListsAction);
  if (!ReplyBroken(window, reply, "Loading Namelists") && !reply.text.empty()) {
    // The reply is read on top of the held cookie, so any cookies it sets are appended to the old
    // ones within kCookieMax.
    CookieStore updated(cookie);
    ReadAccountReply(window, *outlets, host.name, reply.text, updated);
    // A login may have stored a newer cookie while the lists were fetched:
    // what this reply said of the older one does not touch it.
    if (updated.Text() != cookie) ReplaceLoginCookie(held.generation, updated.Text());
  }
  // The state and NamelistsDone follow every fetch that got this far, whether the reply was broken
  // or not.
  SetState(window, LoginWindowState::Idle);
  Tell(window, ProtocolNotice::Kind::NamelistsDone);
}
