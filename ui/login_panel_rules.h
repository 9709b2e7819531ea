#pragma once
// What the Login panel, the Chat panel and the account-page dialog decide,
// apart from their windows: the lists they show, the protocol button, the
// checks on OK and what is saved.
#include <string>
#include <string_view>
#include <vector>

#include "core/service_hosts.h"

// ---- Login panel -------------------------------------------------------------

// The help text of the Login panel.
inline constexpr const char kLoginPanelHelp[] =
    "\nPlease Login to Yahoo\n\nEnter a Yahoo login name and password.\nAfter login you can select a Chat ID\nand "
    "start chatting on Yahoo.";
inline constexpr const char kNonServiceLoginQuestion[] =
    "Your connection info specifys a non standard\nserver or a numeric internet IP address.\nDo you really want to "
    "send your name and password\nto what might be a non Yahoo server?";
inline constexpr const char kPrivacyTitle[] = "Corvelle Maximum Privacy";
extern const char kPrivacyExplanation[];

// The remembered login names, each in its remembered spelling.
std::vector<std::string> LoginPanelNames();
// The authentication servers offered: the built-in list, then AuthHost when
// it is not among them.
std::vector<std::string> AuthServerChoices(std::string_view authHost);

struct LoginPanelInput {
  std::string name;
  std::string password;
  bool remember = false;
  bool autoConnect = false;
  std::string authHost;  // "host" or "host:port"
  int authPort = 80;
  bool post = true;
};
// OK: takes name and password (at most 32 characters each) into the record,
// stores Name, Pass (only with remember; removed otherwise), PassKeep,
// AutoConnect, AuthHost, AuthPort and AuthPost. True when both name and
// password are given (the login may start).
bool SaveLoginPanel(const LoginPanelInput& input);
// True when a login to `host` must be confirmed first: a host outside the
// service's domain, or a numeric address.
bool AskBeforeLoginTo(std::string_view host);
// "&Remember password" toggled: the stored cookie goes first.
void RememberPasswordToggled(bool on);

// ---- Chat panel --------------------------------------------------------------

enum class ChatProtocol { Ycht, Ymsg9, Ymsg10 };
inline constexpr const char kChatIdRefusal[] =
    "Please select a name\nfrom the list of Chat IDs supplied\n(from Yahoo).\n\nYou can change the uPPeR and loWEr "
    "case\nbut the spelling must remain the same.\n\nIf you want to login with a different\nYahoo login name and "
    "password, use the\n<<<Login button to return to the login panel.";

// The protocol a chat port and the YMSG version flag select.
ChatProtocol ProtocolOf(int port, bool ymsgVersion10);
// The protocol button: YCHT -> YMSG 9 -> YMSG 10 -> YCHT.
ChatProtocol NextProtocol(ChatProtocol protocol);
// "YCHT", "YMSG9" or "YMSG10".
const char* ProtocolLabel(ChatProtocol protocol);
// The built-in servers (9 for YCHT, 15 for YMSG) and ports ("8001", "8002" or "5050").
std::vector<std::string> ProtocolServers(ChatProtocol protocol);
std::vector<std::string> ProtocolPorts(ChatProtocol protocol);
int ProtocolDefaultPort(ChatProtocol protocol);

// The Chat IDs offered: the identities, each in its remembered spelling, with
// the current Chat ID in its own spelling.
std::vector<std::string> ChatPanelNames(std::string_view chatId);
// The start rooms offered: the favourite rooms of [Room] ("0", "1", ...), or
// "Chat Central" when there are none.
std::vector<std::string> StartRooms();
// A Chat ID may be used when it is one of the account's identities (any case).
bool ChatIdAllowed(std::string_view name);

struct ChatPanelInput {
  std::string chatId;
  std::string server;
  std::string room;
  int port = 8001;
  ChatProtocol protocol = ChatProtocol::Ycht;
  bool autoConnect = false;
  bool advertAtClose = false;
};
// OK (and "<<< Login"): saves the Chat ID (Name), the server (Serv), the start
// room (LastRoom), the port (Port), the YMSG version flag, AutoConnect and bit
// 0 of YahooAdvert.
void SaveChatPanel(const ChatPanelInput& input);

// ---- Account pages in the browser --------------------------------------------

inline constexpr const char kAccountPageText[] =
    "\nThis action will launch your browser to take you to a Yahoo! service.\nFor convenience you can enter you "
    "password here.\n\nFor best security, just leave the password field empty.";

// The name and password kept for the account pages during the run.
struct AccountPageMemory {
  bool answered = false;  // an answer is remembered
  bool alwaysAsk = false;
  std::string name;
  std::string password;
};
AccountPageMemory& ProgramAccountPageMemory();

// The dialog is skipped while an answer is remembered and both the login
// password and the remembered password are non-empty.
bool AccountPageNeedsDialog(const AccountPageMemory& memory, std::string_view loginPassword);
// The dialog's OK: keeps name and password for the run, copies the password
// into the login password when that is empty, and forces "Always Ask" when
// the entered password differs from the login password.
void AccountPageAnswered(AccountPageMemory& memory, std::string_view name, std::string_view password, bool alwaysAsk);
// The address handed to the browser: "http://<account server>/config?login=
// <name>&passwd=<password>&.done=<target>" with the values form-encoded.
std::string AccountPageAddress(const ServiceHost& server, std::string_view name, std::string_view password,
                               std::string_view target);
