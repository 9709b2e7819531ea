#pragma once
// Where the chat service lives. Every host name of the service is kept here so
// that pointing the program at another service is one edit (the local chat
// service of the tests and the demo is reached through the settings instead).
//
// A service host given by a setting may carry a port: "host:port". Without one
// the port is the service's usual port (80 for the web hosts), and a plain
// host name behaves exactly as it always did.
#include <string>
#include <string_view>

namespace service {

// The chat server used when the settings name none.
inline constexpr const char kDefaultChatServer[] = "cs.chat.yahoo.com";
// A stored server equal to this generic name is replaced by the default.
inline constexpr const char kGenericChatServer[] = "chat.yahoo.com";
// The default chat server of builds before 225.
inline constexpr const char kRetiredChatServer[] = "cs2.chat.yahoo.com";
// The web host of the room directory.
inline constexpr const char kDefaultRoomServer[] = "chat.yahoo.com";
// The mail servers offered when the user has named none.
inline constexpr const char kDefaultPop3Host[] = "pop.mail.yahoo.com";
inline constexpr const char kDefaultSmtpHost[] = "smtp.mail.yahoo.com";
// Opened in the browser when the user agrees to view the service's page at exit.
inline constexpr const char kLogoutPage[] = "http://login.yahoo.com/config/login?logout=1";
// A web search about Internet time beats.
inline constexpr const char kBeatsSearchPage[] = "http://search.yahoo.com/search?p=Internet+Time+Beats";

// The service's own domain: before the name and password go to a chat server
// outside it, the user is asked.
inline constexpr const char kServiceDomain[] = "yahoo.com";
// The service's name and home page, shown when a chat session starts.
inline constexpr const char kServiceName[] = "Yahoo! Chat";
inline constexpr const char kServiceHomePage[] = "http://chat.yahoo.com/";
// The service's mail, as the new-mail notice names it (its name in colour
// escapes) and where it is read.
inline constexpr const char kMailServiceName[] = "\x1B[1m\x1B[35mYahoo!\x1B[x1m Mail";
inline constexpr const char kMailAddress[] = "http://mail.yahoo.com/";
// The chat servers tried, with the same port, when the chosen one cannot be
// reached (the Chat panel offers the same lists): YCHT and YMSG.
inline constexpr const char* const kYchtChatHosts[9] = {
    "cs.chat.yahoo.com",   "cs1.chat.yahoo.com",  "cs2.chat.yahoo.com",
    "cs3.chat.yahoo.com",  "cs4.chat.yahoo.com",  "cs5.chat.yahoo.com",
    "cs6.chat.yahoo.com",  "cs7.chat.yahoo.com",  "cs8.chat.yahoo.com",
};
inline constexpr const char* const kYmsgChatHosts[15] = {
    "scs.msg.yahoo.com",   "scsa.msg.yahoo.com",  "scsb.msg.yahoo.com",  "scsc.msg.yahoo.com",
    "scsd.msg.yahoo.com",  "scse.msg.yahoo.com",  "scsf.msg.yahoo.com",  "scsg.msg.yahoo.com",
    "scsh.msg.yahoo.com",  "scsi.msg.yahoo.com",  "scsj.msg.yahoo.com",  "scsk.msg.yahoo.com",
    "scsl.msg.yahoo.com",  "scsm.msg.yahoo.com",  "cs.yahoo.com",
};

// The authentication (web login) servers tried, on port 80, after the chosen
// one failed; the first is the default of [Options] AuthHost.
inline constexpr const char* const kAuthHosts[4] = {
    "login.yahoo.com",
    "l1.login.vip.dcn.yahoo.com",
    "l2.login.vip.dcn.yahoo.com",
    "l3.login.vip.dcn.yahoo.com",
};
// The server of the account lists (ignore list, identities, buddy list).
inline constexpr const char kDefaultBuddyServer[] = "insider.msg.yahoo.com";
// The web host of the account pages opened in the browser ("/config?login=...").
inline constexpr const char kDefaultAccountServer[] = "login.yahoo.com";
// Where the user changes the password.
inline constexpr const char kPasswordChangePage[] = "http://edit.yahoo.com/config/change_pw";

// The web hosts of the service that the settings may replace ([Options] keys;
// each value may be "host:port").
inline constexpr const char kBuddyServerKey[] = "BuddyServer";
inline constexpr const char kAccountServerKey[] = "AccountServer";

}  // namespace service

// A host of the service and the port to reach it on.
struct ServiceHost {
  std::string name;
  int port = 80;
  bool operator==(const ServiceHost&) const = default;
};

// Splits a host setting: "host:port" gives that port when it is a decimal
// number; "host" and "host:" give `defaultPort`. A port that is not a number
// of 1..65535 gives port 0, which every connection refuses as an address
// that cannot be called, so a damaged setting never reaches another port.
ServiceHost ParseServiceHost(std::string_view text, int defaultPort = 80);
// The host as an HTTP Host line names it: the name, plus ":port" when the
// port is not 80. ParseServiceHost of the result gives the host back.
std::string HostHeaderValue(const ServiceHost& host);
// The web host named by [Options] `key` (see the keys above), or `builtIn`
// when the key is missing or empty.
ServiceHost ConfiguredServiceHost(const char* key, const char* builtIn);
