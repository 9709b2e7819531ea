#pragma once
// The reply of the login server and of the account-list server: cookies,
// errors, the account login and the ignore, identity and buddy lists, read
// line by line from an HTTP reply.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/login_cookie.h"

// The outcome of one login attempt or account-list reply.
enum LoginResult : int {
  kLoginFailed = 0,     // a transport failure, or the server answered "ERROR: ..."
  kLoginNoCookie = 1,   // the server answered but no cookie was obtained
  kLoginRejected = 2,   // "ERROR: Invalid NCC Login": name or password wrong
  kLoginOk = 3,         // a cookie is held
};

// Names longer than this are dropped from every list.
inline constexpr size_t kAccountNameMax = 32;

struct BuddyEntry {
  std::string group;
  std::string name;
  bool operator==(const BuddyEntry&) const = default;
};

// What a reply said, in the order it said it.
struct AccountReply {
  LoginResult result = kLoginOk;
  // Lines for the chat display ("*** ..." and "<label>: ERROR: ...").
  std::vector<std::string> notices;
  // The body's "Login=" value, cut to 32 characters (the last one wins).
  bool hasAccountLogin = false;
  std::string accountLogin;
  std::vector<std::string> ignoreNames;
  std::vector<std::string> identities;
  std::vector<BuddyEntry> buddies;
  // Body lines outside the lists, for the debug log ("LOGIN").
  std::vector<std::string> bodyLines;
};

// Reads `reply` (an HTTP reply, header and body) on top of `cookie`:
// - without a "\r\n\r\n" the reply is "*** Authenticate received an
//   incomplete header." and the result is kLoginFailed (nothing else is read);
// - "BEGIN IGNORELIST" / "BEGIN IDENTITIES" / "BEGIN BUDDYLIST" and their
//   "END ..." lines switch the list being read; list lines are comma-separated
//   names (buddy lines "group:name,name"; a line without ":" is skipped);
// - "ERROR: Invalid NCC Login" empties the cookie and gives kLoginRejected;
//   any other "ERROR: ..." line empties the cookie, turns kLoginOk into
//   kLoginFailed (kLoginRejected stays) and is shown as "<label>: <line>";
// - "Set-Cookie:" adds the cookie (CookieFromSetCookie, `now`); one that would
//   pass 512 characters is refused with "*** Cookie was too big! (burp)";
// - body lines outside the lists: "Login=" sets the account login.
// A kLoginOk with an empty cookie in the end becomes kLoginNoCookie.
AccountReply ParseAccountReply(std::string_view label, std::string_view reply, CookieStore& cookie, int64_t now);
