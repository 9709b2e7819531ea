#pragma once
// Where the chat service lives. Every host name of the service is kept here so
// that pointing the program at another service is one edit (the local chat
// service of the tests and the demo is reached through the settings instead).

namespace service {

// The chat server used when the settings name none.
inline constexpr const char kDefaultChatServer[] = "cs.chat.yahoo.com";
// A stored server equal to this generic name is replaced by the default.
inline constexpr const char kGenericChatServer[] = "chat.yahoo.com";
// The default chat server of builds before 225.
inline constexpr const char kRetiredChatServer[] = "cs2.chat.yahoo.com";
// The web host of the room directory.
inline constexpr const char kDefaultRoomServer[] = "chat.yahoo.com";
// The authentication servers of the HTTP login, tried in this order; the first
// is the default of [Options] AuthHost.
inline constexpr const char* const kAuthHosts[4] = {
    "login.yahoo.com", "login1.yahoo.com", "login2.yahoo.com", "edit.yahoo.com",
};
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

}  // namespace service
