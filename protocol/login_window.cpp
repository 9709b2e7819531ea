/*
 * Handles the main window's login commands and the start-up path. RunStartupLogin loads the stored
 * cookie and then either connects at once on a worker or posts the Login command. On that worker,
 * StartupWorker fetches the account lists and then starts the chat. OnLoginCommand builds a
 * LoginRequest from the settings and starts a login only for the automatic code with both name and
 * password. OnChatLoginComplete runs once the chat server has accepted the login.
 */
#include "protocol/login_window.h"

#include <memory>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/workers.h"
#include "protocol/chat_connection.h"
#include "protocol/identities.h"
#include "protocol/login_cookie.h"
#include "protocol/password_strength.h"
#include "protocol/protocol_notices.h"
#include "protocol/requests.h"
#include "protocol/secure_clear.h"
#include "protocol/session_thread.h"
#include "protocol/socket_transport.h"
#include "protocol/window_events.h"

namespace {

void StartupWorker(void* argument) {
  // Owns the heap copy of the window handle made by RunStartupLogin, freeing it on both returns.
  std::unique_ptr<platform::Window> window(static_cast<platform::Window*>(argument));
  FetchAccountLists(*window, false);
  if (App().closing.load()) return;
  ChatSessionSetup setup;
  setup.window = *window;
  StartChat(setup);
}

}  // namespace

LoginRequest LoginRequestFromSettings(platform::Window window) {
  AppRecord& app = App();
  LoginRequest request;
  request.window = window;
  // A stored port of 0 or less falls back to 80, and an empty stored host falls back to the first
  // fallback host.
  const int storedPort = app.options.AuthPort > 0 ? app.options.AuthPort : 80;
  request.host = ParseServiceHost(app.authHost.empty() ? std::string(service::kAuthHosts[0]) : app.authHost.str(), storedPort);
  request.name = ChatName();
  request.password = app.chatPassword.str();
  request.post = app.options.AuthPost != 0;
  request.autoConnect = app.options.AutoConnect != 0;
  return request;
}

LoginCommandAction OnLoginCommand(platform::Window window, unsigned code) {
  if (LoginRunning()) {
    Notify(window, {.kind = ProtocolNotice::Kind::AlreadyLoggingIn});
    return LoginCommandAction::Refused;
  }
  LoginRequest request = LoginRequestFromSettings(window);
  // A manual Login command, or an automatic one lacking the name or password, shows the panel
  // instead of logging in.
  if (code != kAutomaticLogin || request.name.empty() || request.password.empty())
    return LoginCommandAction::ShowLoginPanel;
  return StartLogin(request) ? LoginCommandAction::LoggingIn : LoginCommandAction::Refused;
}

ChatCommandAction OnChatCommand() {
  return LoginCookie().empty() ? ChatCommandAction::ShowLoginPanel : ChatCommandAction::ShowChatPanel;
}

void SetAutoConnect(bool on) {
  App().options.AutoConnect = on ? 1 : 0;
  WriteIniInt("Options", "AutoConnect", App().options.AutoConnect);
  // A stored cookie is dropped when auto-connect is turned off or no cookie is held, because
  // RunStartupLogin connects with any stored cookie.
  if (!on || LoginCookie().empty()) MainIni().DeleteKey("Options", "Cookie");
}

StartupLogin RunStartupLogin(platform::Window window, bool ctrlHeld) {
  std::string stored = ReadIniString("Options", "Cookie", "", kCookieMax + 1);
  SetLoginCookie(stored);
  // Holding Ctrl still loads the cookie, but neither connects nor posts Login.
  if (ctrlHeld) return StartupLogin::Nothing;
  if (!stored.empty() && !ChatName().empty() && !CurrentRoom().empty()) {
    ProgramIdentities().Load();
    auto* start = new platform::Window(window);
    // If the worker cannot start, the copy is freed and start-up falls back to posting Login.
    if (StartWorker(StartupWorker, start)) return StartupLogin::Connecting;
    delete start;
  }
  PressWindowCommand(window, kCommandLogin, App().options.AutoConnect ? kAutomaticLogin : 0);
  return StartupLogin::LoginPosted;
}

void OnChatLoginComplete(ChatConnection& connection) {
  const std::string room = connection.session.wantedRoom();
  if (room.empty())
    Notify(connection.window, {.kind = ProtocolNotice::Kind::NotInAnyRoom});
  else
    JoinRoom(connection, room);
  std::string password = App().chatPassword.str();
  CheckPasswordStrength(connection.window, password);
  // The local copy of the password is cleared once the strength check is done.
  SecureClear(password);
}

void OnChatLoginComplete(platform::Window window) {
  OnWindowConnection(window, [](ChatConnection& connection) { OnChatLoginComplete(connection); });
}
