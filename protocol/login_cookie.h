#pragma once
// The login cookie: every cookie the login server set, joined by "; ", at most
// 512 characters; its parameter lookup; and the "Set-Cookie:" line and HTTP
// date rules that decide what goes in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kCookieMax = 512;

// A login cookie being built. Adding never lets the text pass kCookieMax.
class CookieStore {
 public:
  CookieStore() = default;
  explicit CookieStore(std::string_view text) { text_ = text.substr(0, kCookieMax); }

  // Appends `cookie` (behind "; " when the store is not empty). False, and the
  // store unchanged, when the whole would pass kCookieMax characters.
  bool Add(std::string_view cookie);
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

 private:
  std::string text_;
};

// The cookie a "Set-Cookie:" header carries (`value` is the text after the
// colon): the text up to the first ";", without leading white space (space
// and the bytes 8 to 13). Nothing when that leaves nothing, or when the
// attributes behind the ";" begin (after spaces) with "expires=" (any case)
// and that date is at or before `now` (seconds since 1970). A date that does
// not parse does not count.
std::optional<std::string> CookieFromSetCookie(std::string_view value, int64_t now);

// Seconds since 1970 of an HTTP date in any of its three forms:
// "Thu, 15 Apr 2038 20:00:00 GMT", "Thursday, 15-Apr-38 20:00:00 GMT" and
// "Thu Apr 15 20:00:00 2038" (two-digit years below 70 are 20xx). Nothing when
// the text is not such a date.
std::optional<int64_t> ParseHttpDate(std::string_view text);

// Looks the parameter `name` up in `cookie`: the first of "=name=", "&name=",
// "; name=" found, else "name=" at the very start; the value runs to the next
// "&" or ";" or the end. Names longer than 60 characters are never found.
std::optional<std::string> CookieParam(std::string_view cookie, std::string_view name);
// The same into a buffer of `capacity` bytes: false (and nothing written) when
// not found or when the value's length is not below `capacity`. With a null
// `out` only presence is reported.
bool CookieParam(std::string_view cookie, std::string_view name, char* out, size_t capacity);
