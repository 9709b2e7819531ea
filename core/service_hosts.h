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
// Opened in the browser when the user agrees to view the service's page at exit.
inline constexpr const char kLogoutPage[] = "http://login.yahoo.com/config/login?logout=1";
// A web search about Internet time beats.
inline constexpr const char kBeatsSearchPage[] = "http://search.yahoo.com/search?p=Internet+Time+Beats";

}  // namespace service
