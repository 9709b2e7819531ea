/*
 * Replaces host names in text with resolved addresses, following comma-separated pattern items.
 * PatternItems splits the items, ParseItem cuts each into prefix, head, tail and suffix around
 * "(", "*" and ")", and FindHost finds the next occurrence. ApplyHostPatterns then replaces the
 * host with the resolver's answer, and PatternHosts uses the same parsing to list what to look up.
 */
#include "session/host_patterns.h"

#include "core/chars.h"
#include "core/strings.h"

namespace {

struct HostPattern {
  std::string_view prefix, head, tail, suffix;  // the host is head "*" tail, or head alone
  bool wild = false;
};

std::optional<HostPattern> ParseItem(std::string_view item) {
  // The ")" is searched from the "(", so a ")" before it does not count.
  size_t open = item.find('('), close = item.find(')', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
  // "at (*.example.com) x" gives prefix "at ", head "*.example.com" and suffix " x", and the split
  // below gives head "" and tail ".example.com".
  HostPattern pattern{item.substr(0, open), item.substr(open + 1, close - open - 1), {}, item.substr(close + 1)};
  if (size_t star = pattern.head.find('*'); star != std::string_view::npos) {
    pattern.tail = pattern.head.substr(star + 1);
    pattern.head = pattern.head.substr(0, star);
    pattern.wild = true;
  }
  // Rejects "()", which has nothing to look for.
  if (pattern.prefix.empty() && pattern.head.empty() && pattern.tail.empty() && pattern.suffix.empty()) {
    return std::nullopt;
  }
  return pattern;
}

bool IsHostChar(char c) {
  auto byte = static_cast<unsigned char>(c);
  // Bytes of 0x80 and above are refused before IsLetterOrDigit sees them.
  return (byte < 0x80 && IsLetterOrDigit(byte)) || c == '-' || c == '.' || c == '_';
}

bool HasNoCase(std::string_view text, size_t at, std::string_view part) {
  // Checks the bounds first, because substr throws when `at` is past the end.
  return at + part.size() <= text.size() && FindNoCase(text.substr(at, part.size()), part) == 0;
}

// The next match at or after `from`: where it starts, and where the host
// starts and ends.
struct HostMatch {
  size_t start, hostStart, hostEnd, end;
};
std::optional<HostMatch> FindHost(std::string_view text, size_t from, const HostPattern& p) {
  // Anchor on the fixed text after the wildcard (or on the whole host).
  std::string anchor = std::string(p.wild ? p.tail : p.head) + std::string(p.suffix);
  // "(*)" has no fixed text and so never matches.
  if (anchor.empty()) return std::nullopt;
  for (size_t at = from; at < text.size(); ) {
    size_t found = FindNoCase(text.substr(at), anchor);
    if (found == std::string_view::npos) return std::nullopt;
    size_t anchorAt = at + found;
    size_t hostStart = anchorAt, hostEnd = anchorAt + (p.wild ? p.tail.size() : p.head.size());
    // The backward scan stops at `from`, so a host never reaches back into replaced text. Example:
    // "(*.yahoo.com)" in "see chat.yahoo.com" anchors at 8, scans back over "chat" to 4, and the
    // host is 4..18.
    if (p.wild) {
      while (hostStart > from && IsHostChar(text[hostStart - 1])) --hostStart;
    }
    // head must fit before the anchor and begin the scanned run.
    bool headThere = !p.wild || (hostStart + p.head.size() <= anchorAt && HasNoCase(text, hostStart, p.head));
    // The prefix must end exactly at the host and not begin before `from`.
    bool prefixThere = hostStart >= from + p.prefix.size() && HasNoCase(text, hostStart - p.prefix.size(), p.prefix);
    // Rejects a match with no host characters, as when only the suffix anchored.
    if (headThere && prefixThere && hostEnd > hostStart) {
      return HostMatch{hostStart - p.prefix.size(), hostStart, hostEnd, hostEnd + p.suffix.size()};
    }
    // Retries one byte past this anchor.
    at = anchorAt + 1;
  }
  return std::nullopt;
}

// Each comma-separated item of `patterns` (empty ones too), in order.
std::vector<std::string_view> PatternItems(std::string_view patterns) {
  std::vector<std::string_view> items;
  size_t itemStart = 0;
  // "<=" yields a trailing empty item: "a,,b" gives "a", "", "b", and "" gives one empty item.
  while (itemStart <= patterns.size()) {
    size_t comma = patterns.find(',', itemStart);
    items.push_back(
        patterns.substr(itemStart, comma == std::string_view::npos ? std::string_view::npos : comma - itemStart));
    itemStart = comma == std::string_view::npos ? patterns.size() + 1 : comma + 1;
  }
  return items;
}

}  // namespace

std::vector<PatternHost> PatternHosts(std::string_view patterns) {
  std::vector<PatternHost> hosts;
  for (std::string_view item : PatternItems(patterns)) {
    auto pattern = ParseItem(item);
    if (!pattern) continue;
    std::string_view tail = pattern->tail;
    // The dot is dropped only when nothing precedes the "*": "(*.example.com)" gives
    // "example.com", but "(chat*.com)" gives "chat.com".
    if (pattern->wild && pattern->head.empty() && !tail.empty() && tail.front() == '.') tail.remove_prefix(1);
    std::string host = std::string(pattern->head) + std::string(tail);
    // Leaves out "(*)" and other items with no host text.
    if (!host.empty()) hosts.push_back({std::string(item), std::move(host)});
  }
  return hosts;
}

bool ApplyHostPatterns(std::string& text, std::string_view patterns, const HostResolver& resolve, size_t limit) {
  for (std::string_view item : PatternItems(patterns)) {
    auto pattern = ParseItem(item);
    if (!pattern) continue;
    for (size_t from = 0; auto match = FindHost(text, from, *pattern);) {
      std::string host = text.substr(match->hostStart, match->hostEnd - match->hostStart);
      std::string address = host.empty() ? std::string() : resolve(host).value_or(std::string(kHostNotFound));
      // A resolver that answers "" is also shown as kHostNotFound.
      if (address.empty()) address = kHostNotFound;
      // No underflow, since the host is part of text. Example: text 100, host 14, address 12 and
      // limit 99 give 98, which is accepted.
      if (text.size() - host.size() + address.size() >= limit) return false;
      text.replace(match->hostStart, host.size(), address);
      // Skipping the suffix too keeps the next prefix from overlapping it.
      from = match->hostStart + address.size() + pattern->suffix.size();
    }
  }
  return true;
}
