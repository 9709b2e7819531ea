#pragma once
// Settings that the user-interface thread may rewrite (a dialog, a command)
// while workers and the chat session thread read them. Readers take a copy
// under the record's settings lock; writers replace the value under the same
// lock. Code that runs off the user-interface thread never reads these fields
// of the record directly.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/proxy_settings.h"

// A copy of the [Proxy] record, its authorisation header included.
ProxySettings ProxySnapshot();
// Replaces the [Proxy] record and rebuilds its authorisation header (it does
// not write the settings file: SaveProxySettings does).
void StoreProxySettings(const ProxySettings& proxy);

// The Chat ID ([Options] Name), cut to 32 characters on store.
std::string ChatName();
void SetChatName(std::string_view name);

// The current room ([Options] LastRoom), cut to 64 characters on store.
std::string CurrentRoom();
void SetCurrentRoom(std::string_view room);
// Stores `room` as the current room and returns the one it replaced, in one
// locked step (no other store can fall between the read and the write).
std::string ExchangeCurrentRoom(std::string_view room);

// The login cookie (at most 512 characters): replaced whole, so a reader never
// sees a cookie in the making.
std::string LoginCookie();
void SetLoginCookie(std::string_view cookie);
// The cookie with the generation of its last store: every store makes a new
// generation, so a thread that read the cookie before a long job can tell
// whether another stored a cookie meanwhile.
struct LoginCookieCopy {
  std::string text;
  uint64_t generation = 0;
};
LoginCookieCopy LoginCookieWithGeneration();
// Stores `cookie` only while the stored one is still of `generation` (no
// store came between): a newer cookie is never replaced by what was worked
// out from an older one. True when it stored.
bool ReplaceLoginCookie(uint64_t generation, std::string_view cookie);
