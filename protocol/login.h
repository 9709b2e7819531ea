#pragma once
// The web login: one authentication attempt (Authenticate, TryAuthServer),
// the login worker with its fallback servers (RunLogin, StartLogin) and the
// account lists (FetchAccountLists). The login runs on one worker at a time;
// it reports its progress and results as notices to the window
// (protocol_notices.h), asks its question on the window's thread, and tells
// the rest of the program through LoginOutlets and the main window's
// commands.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/service_hosts.h"
#include "platform/post.h"
#include "platform/sockets.h"
#include "protocol/account_reply.h"
#include "protocol/http_request.h"

// The main window's commands that the login presses (posted WM_COMMAND; the
// menu entries "&Login...", "&Chat..." and "&AutoConnect" carry these numbers).
inline constexpr unsigned kWindowCommandMessage = 0x0111;  // WM_COMMAND
inline constexpr unsigned kCommandLogin = 40100;
inline constexpr unsigned kCommandChat = 40101;
inline constexpr unsigned kCommandAutoConnect = 40102;
// The notification code of a Login command posted by the start-up rule with
// auto-connect on: the window logs in directly when name and password are known.
inline constexpr unsigned kAutomaticLogin = 5;
// Posts `command` with `code` to the main window (WM_COMMAND's wParam).
bool PressWindowCommand(platform::Window window, unsigned command, unsigned code = 0);

// The connection state the main window shows while the login works.
enum class LoginWindowState { Idle = 0, Connecting = 1, Waiting = 2, Connected = 3 };

// Where the login's effects leave the protocol layer: into the lists and the
// connection state of the window that logs in. The program's graph answers
// them (session/program_graph.h) and registers them for its window; a login
// for a window without them is refused. Called on the login worker.
class LoginOutlets {
 public:
  virtual ~LoginOutlets() = default;
  // The connection state the window shows while the login works.
  virtual void WindowState(LoginWindowState state) = 0;
  // The buddy lists: emptied when a login starts, the local buddy file read
  // again after a successful one.
  virtual void ClearBuddyLists() = 0;
  virtual void ReloadBuddyFile() = 0;
  // A name of the reply's ignore list.
  virtual void AddIgnore(std::string_view name) = 0;
  // A buddy of the reply's buddy list that is not a buddy yet, with the
  // presence flag 0x8000 (known to the messenger service).
  virtual void AddBuddy(const BuddyEntry& buddy, uint32_t presence) = 0;
  // A buddy-list line was read: the buddy window's title becomes `title`
  // ("<Chat ID>'s Buddys") and the list is drawn again.
  virtual void BuddyListChanged(std::string_view title) = 0;
};
// Registers `outlets` for `window` (nullptr removes the window's entry). The
// outlets must outlive every login started for the window.
void SetWindowLoginOutlets(platform::Window window, LoginOutlets* outlets);
LoginOutlets* WindowLoginOutlets(platform::Window window);

inline constexpr uint32_t kBuddyKnownToMessenger = 0x8000;
// The reply buffers: the login reply, the account lists.
inline constexpr size_t kLoginReplyLimit = 65399;
inline constexpr size_t kAccountListLimit = 131072;
// Each form-encoded value of the login form takes at most this many bytes.
inline constexpr size_t kLoginFieldMax = 865;

// One login.
struct LoginRequest {
  platform::Window window = nullptr;  // the display of the login's lines (the main window)
  ServiceHost host;                   // the authentication server chosen
  std::string name;                   // the login name (the Chat ID typed)
  std::string password;
  bool post = true;                   // [Options] AuthPost: 1 POST ("More Secure"), 0 GET ("Classic")
  bool autoConnect = false;
};

// The login form: ".src=&login=<name>&passwd=<password>&n=1" with the values
// form-encoded (plus for space), each at most kLoginFieldMax bytes.
std::string LoginForm(std::string_view name, std::string_view password);
// The login request to `host`: by GET "/config/login?<form>" ending in one
// further CR LF behind the empty line, or by POST "/config/login" with
// "Content-Length: <form length + 2>" and the form and CR LF as body.
HttpRequest LoginHttpRequest(std::string_view name, std::string_view password, bool post);

// Sends the login request on `socket` and reads the reply (the window state
// is "waiting" meanwhile). Empties the login cookie and the identities first.
// A transport failure, a reply that was cut off or that timed out, or an
// empty reply (EmptyLoginReply) is kLoginFailed;
// otherwise the reply is read by ParseAccountReply with the host as label and
// its lists applied. The program's cookie is replaced once, with the whole
// new cookie, only after the reply was read.
LoginResult Authenticate(platform::Window window, platform::Socket socket, const ServiceHost& host,
                         std::string_view name, std::string_view password, bool post);

// One attempt: connect (quietly: no connection errors in the display), run
// Authenticate, close. On kLoginOk stores AuthHost and AuthPort, reports
// LoginOk and fetches the account lists after the login.
LoginResult TryAuthServer(const LoginRequest& request, const ServiceHost& host, bool quiet);

// The login worker's steps on the calling thread (see StartLogin). Returns the
// final result; a window without login outlets fails at once, reporting
// NoLoginOutlets.
LoginResult RunLogin(const LoginRequest& request);

// Starts RunLogin on a worker. False, with AlreadyLoggingIn reported to the
// window, while a login runs; false, reporting NoLoginOutlets, for a window
// without login outlets; false when no worker could start.
bool StartLogin(const LoginRequest& request);
bool LoginRunning();
// The result of the last login that ended (kLoginFailed before the first).
LoginResult LastLoginResult();

// Applies what a reply said: its notices to the window (AccountNotice), the
// account login, the identities, the ignore and buddy lists (to `outlets`),
// the body lines to the debug log.
void ApplyAccountReply(platform::Window window, LoginOutlets& outlets, const AccountReply& reply);

// Reads the account lists from the buddy-list server ([Options] BuddyServer,
// "host:port") unless, after a login, the Chat ID is one of the identities and
// the cookie's "p" (at most 31 characters) does not end in "0000". A window
// without login outlets reads nothing (NoLoginOutlets is reported). A cookie
// the reply changed is stored only while no other was stored since the fetch
// began (a login meanwhile keeps its own).
void FetchAccountLists(platform::Window window, bool afterLogin);
