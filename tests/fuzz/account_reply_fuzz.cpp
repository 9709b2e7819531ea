// Login and account-list replies from a hostile server: any bytes, on top of
// an empty or an almost full cookie, are read without a fault, the cookie never
// passes 512 characters, a kLoginOk always holds a cookie, every listed name
// has 1 to 32 characters, and every parameter the cookie yields is a part of it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "protocol/account_reply.h"
#include "protocol/login_cookie.h"

namespace {

void CheckName(const std::string& name) {
  if (name.empty() || name.size() > kAccountNameMax) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the cookie the reply lands on and the time.
  const uint8_t setup = data[0];
  std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
  CookieStore cookie(setup & 1 ? std::string(500, 'c') : std::string());
  const int64_t now = (setup & 2) ? 2154974400 : 0;
  AccountReply parsed = ParseAccountReply("host", reply, cookie, now);
  if (cookie.Text().size() > kCookieMax) std::abort();
  if (parsed.result == kLoginOk && cookie.Empty()) std::abort();
  if (parsed.accountLogin.size() > kAccountNameMax) std::abort();
  for (const std::string& name : parsed.identities) CheckName(name);
  for (const std::string& name : parsed.ignoreNames) CheckName(name);
  for (const BuddyEntry& buddy : parsed.buddies) CheckName(buddy.name);
  for (std::string_view name : {"p", "Y", "T", "z", "v"}) {
    auto value = CookieParam(cookie.Text(), name);
    if (value && cookie.Text().find(*value) == std::string::npos) std::abort();
  }
  // The same bytes as one Set-Cookie value and as a date.
  auto single = CookieFromSetCookie(reply, now);
  if (single && single->size() > reply.size()) std::abort();
  ParseHttpDate(reply);
  return 0;
}
