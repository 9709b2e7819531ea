#pragma once
// The host patterns of [Options] ResolveIP: host names in outgoing lines
// replaced by their IP addresses.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What stands for the address of a host that cannot be resolved.
inline constexpr std::string_view kHostNotFound = "(hostnotfound)";

// The dotted address of a host, or nothing when it cannot be resolved.
using HostResolver = std::function<std::optional<std::string>(std::string_view host)>;

// Applies each comma-separated item of `patterns`, written prefix "(" host ")"
// suffix, to `text`: every occurrence of prefix, host and suffix (compared
// without regard to case) becomes prefix, the host's address ("(hostnotfound)"
// when it cannot be resolved) and suffix. A "*" in the host stands for a run
// of host-name characters (letters, digits, '-', '.', '_'), so "(*.yahoo.com)"
// takes "chat.yahoo.com" out of "see chat.yahoo.com" and not the words before
// it. Inserted text is not searched again. Stops before the text would reach
// `limit` bytes; returns false then (the replacements made so far stay).
bool ApplyHostPatterns(std::string& text, std::string_view patterns, const HostResolver& resolve, size_t limit);

// An item of the patterns that names a host: the item as written and the
// host to look up, with a wildcard and the dot after it taken out
// ("(*.example.com)" names "example.com").
struct PatternHost {
  std::string item;
  std::string host;
  bool operator==(const PatternHost&) const = default;
};
// The hosts of the comma-separated `patterns`, in their order; items that
// are not of the form prefix "(" host ")" suffix, or whose host is only a
// wildcard, are left out.
std::vector<PatternHost> PatternHosts(std::string_view patterns);
