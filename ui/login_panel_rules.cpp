/*
 * The panels' decisions run against the app record and the main ini file. The save functions copy
 * panel input into App() and write the matching [Options] keys. The list functions merge built-in
 * tables with stored names and rooms, dropping case-insensitive duplicates. The account-page
 * functions keep a name and password in one static memory for the run, and the protocol helpers
 * map between ports, the YMSG flag and the three ChatProtocol values.
 */
#include "ui/login_panel_rules.h"

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/strings.h"
#include "core/url_codec.h"
#include "net/addresses.h"
#include "protocol/identities.h"
#include "protocol/name_case.h"
#include "protocol/session_thread.h"

const char kPrivacyExplanation[] =
    "This option is meant for Internet cafes and libraries.\n\nWhen Corvelle ends, after a confirmation, all your "
    "settings such as user name, password and friends list are removed.\nFiles that you saved are not deleted.\n\n"
    "The alternative: keep the settings file on removable media and start Corvelle with the -i option naming it.";

namespace {
constexpr size_t kFieldMax = 32;

// Equal length plus a case-insensitive suffix match amounts to a case-insensitive whole-string
// comparison.
bool SameNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && EndsWithNoCase(a, b); }

// The first spelling wins, e.g. "chat" is not added after "Chat".
void AddUnique(std::vector<std::string>& list, std::string_view item) {
  for (const std::string& known : list)
    if (SameNoCase(known, item)) return;
  list.emplace_back(item);
}
}  // namespace

std::vector<std::string> LoginPanelNames() { return RememberedNames(); }

std::vector<std::string> AuthServerChoices(std::string_view authHost) {
  // The built-in hosts come first, in their table order.
  std::vector<std::string> hosts(std::begin(service::kAuthHosts), std::end(service::kAuthHosts));
  if (!authHost.empty()) AddUnique(hosts, authHost);
  return hosts;
}

bool SaveLoginPanel(const LoginPanelInput& input) {
  AppRecord& app = App();
  // substr keeps at most 32 characters; shorter input is unchanged.
  const std::string name = input.name.substr(0, kFieldMax);
  const std::string password = input.password.substr(0, kFieldMax);
  SetChatName(name);
  app.chatPassword = password;
  app.options.PassKeep = input.remember ? 1 : 0;
  app.options.AutoConnect = input.autoConnect ? 1 : 0;
  app.options.AuthPost = input.post ? 1 : 0;
  app.options.AuthPort = input.authPort;
  app.authHost = input.authHost;
  IniFile ini = MainIni();
  ini.WriteString("Options", "Name", name);
  // Without remember the Pass key is removed, so no earlier password stays in the file.
  if (input.remember)
    ini.WriteHiddenText("Options", "Pass", password, kFieldMax);
  else
    ini.DeleteKey("Options", "Pass");
  ini.WriteInt("Options", "PassKeep", app.options.PassKeep);
  ini.WriteInt("Options", "AutoConnect", app.options.AutoConnect);
  ini.WriteString("Options", "AuthHost", input.authHost);
  ini.WriteInt("Options", "AuthPort", input.authPort);
  ini.WriteInt("Options", "AuthPost", app.options.AuthPost);
  // The case is remembered from the truncated name, and only when one was typed.
  if (!input.name.empty()) RememberNameCase(name);
  // Both checks look at the truncated values.
  return !name.empty() && !password.empty();
}

bool AskBeforeLoginTo(std::string_view host) {
  const std::string name = ParseServiceHost(host).name;
  // Confirmation is needed when the host is outside the service hosts, or when it parses as a
  // dotted address even though it passes IsServiceHost.
  return !IsServiceHost(name) || ParseDottedAddress(name).has_value();
}

// The new state is ignored; any toggle removes the Cookie key.
void RememberPasswordToggled(bool) { MainIni().DeleteKey("Options", "Cookie"); }

ChatProtocol ProtocolOf(int port, bool ymsgVersion10) {
  // Ports above 8000 select YCHT whatever the flag, e.g. 8001 gives Ycht and 5050 with the flag
  // gives Ymsg10.
  if (port > 8000) return ChatProtocol::Ycht;
  return ymsgVersion10 ? ChatProtocol::Ymsg10 : ChatProtocol::Ymsg9;
}

ChatProtocol NextProtocol(ChatProtocol protocol) {
  switch (protocol) {
    case ChatProtocol::Ycht:
      return ChatProtocol::Ymsg9;
    case ChatProtocol::Ymsg9:
      return ChatProtocol::Ymsg10;
    case ChatProtocol::Ymsg10:
      // YMSG10, and any value outside the enum, leads back to YCHT.
      break;
  }
  return ChatProtocol::Ycht;
}

const char* ProtocolLabel(ChatProtocol protocol) {
  switch (protocol) {
    case ChatProtocol::Ycht:
      return "YCHT";
    case ChatProtocol::Ymsg9:
      return "YMSG9";
    case ChatProtocol::Ymsg10:
      // YMSG10 and any value outside the enum are labelled "YMSG10".
      break;
  }
  return "YMSG10";
}

std::vector<std::string> ProtocolServers(ChatProtocol protocol) {
  if (protocol == ChatProtocol::Ycht) return {std::begin(service::kYchtChatHosts), std::end(service::kYchtChatHosts)};
  return {std::begin(service::kYmsgChatHosts), std::end(service::kYmsgChatHosts)};
}

std::vector<std::string> ProtocolPorts(ChatProtocol protocol) {
  if (protocol == ChatProtocol::Ycht) return {"8001", "8002"};
  return {"5050"};
}

int ProtocolDefaultPort(ChatProtocol protocol) { return protocol == ChatProtocol::Ycht ? 8001 : 5050; }

std::vector<std::string> ChatPanelNames(std::string_view chatId) {
  std::vector<std::string> names;
  // The current Chat ID goes first in its own spelling, so identities that differ from it only in
  // case are skipped.
  if (!chatId.empty()) names.emplace_back(chatId);
  for (const std::string& identity : ProgramIdentities().Names()) AddUnique(names, NameCase(identity));
  return names;
}

std::vector<std::string> StartRooms() {
  std::vector<std::string> rooms;
  IniFile ini = MainIni();
  // Reads [Room] "0", "1", ... up to the first empty key, each up to 65 characters; if "2" is
  // empty, "3" is never read.
  for (int i = 0;; ++i) {
    std::string room = ini.ReadString("Room", std::to_string(i).c_str(), "", 65);
    if (room.empty()) break;
    AddUnique(rooms, room);
  }
  if (rooms.empty()) rooms.emplace_back("Chat Central");
  return rooms;
}

bool ChatIdAllowed(std::string_view name) { return !name.empty() && ProgramIdentities().Contains(name); }

void SaveChatPanel(const ChatPanelInput& input) {
  AppRecord& app = App();
  SetChatName(input.chatId);
  app.chatServer = input.server;
  SetCurrentRoom(input.room);
  app.options.Port = input.port;
  // Only YMSG10 sets the flag; YCHT is told apart by the port.
  app.ymsgVersion10 = input.protocol == ChatProtocol::Ymsg10 ? 1 : 0;
  app.options.AutoConnect = input.autoConnect ? 1 : 0;
  // Only bit 0 changes, e.g. 6 with advertAtClose gives 7, and 7 without gives 6.
  app.options.YahooAdvert = (app.options.YahooAdvert & ~1) | (input.advertAtClose ? 1 : 0);
  IniFile ini = MainIni();
  // Name is written from the record after SetChatName, not straight from the input.
  ini.WriteString("Options", "Name", ChatName());
  ini.WriteString("Options", "Serv", app.chatServer.str());
  ini.WriteString("Options", "LastRoom", CurrentRoom());
  ini.WriteInt("Options", "Port", input.port);
  ini.WriteInt("Options", "AutoConnect", app.options.AutoConnect);
  ini.WriteInt("Options", "YahooAdvert", app.options.YahooAdvert);
  RememberNameCase(input.chatId);
}

AccountPageMemory& ProgramAccountPageMemory() {
  // A function-local static: built on first use and shared by every caller for the run.
  static AccountPageMemory memory;
  return memory;
}

bool AccountPageNeedsDialog(const AccountPageMemory& memory, std::string_view loginPassword) {
  // E.g. answered, login "x", remembered "y" gives false; either password empty, or no answer yet,
  // gives true.
  return !(memory.answered && !loginPassword.empty() && !memory.password.empty());
}

void AccountPageAnswered(AccountPageMemory& memory, std::string_view name, std::string_view password, bool alwaysAsk) {
  AppRecord& app = App();
  // The login password is filled only when it is empty.
  if (app.chatPassword.empty()) app.chatPassword = password;
  memory.answered = true;
  memory.name = std::string(name);
  memory.password = std::string(password);
  // This runs after the copy above, so with an empty login password the two now match and
  // alwaysAsk keeps the caller's choice.
  memory.alwaysAsk = alwaysAsk || !(app.chatPassword == password);
}

std::string AccountPageAddress(const ServiceHost& server, std::string_view name, std::string_view password,
                               std::string_view target) {
  // Every value is form-encoded by UrlEncode with its flag set.
  return "http://" + HostHeaderValue(server) + "/config?login=" + UrlEncode(name, true) +
         "&passwd=" + UrlEncode(password, true) + "&.done=" + UrlEncode(target, true);
}
