/*
 * Reads a login or account-list server reply into an AccountReply and updates the caller's cookie
 * store at the same time. ParseAccountReply splits the text at CR and LF. SwitchSection tracks
 * which list is open. Each line goes to the first rule it matches: the rejection line, another
 * error line, a Set-Cookie header, a list line (through ReadListLine and EachName), or a plain
 * body line.
 */
#include "protocol/account_reply.h"

namespace {

enum class Section { None, Ignore, Identities, Buddies };

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kRejected = "ERROR: Invalid NCC Login";
constexpr std::string_view kErrorPrefix = "ERROR: ";
constexpr std::string_view kSetCookie = "Set-Cookie:";
constexpr std::string_view kLoginPrefix = "Login=";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Calls take(name) for every non-empty name of at most kAccountNameMax characters.
template <typename Take>
void EachName(std::string_view list, Take take) {
  // Empty pieces are skipped, so "a, b,,c," gives a, b and c; a name over kAccountNameMax
  // characters is dropped without a notice.
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view name = Trim(list.substr(0, comma));
    if (!name.empty() && name.size() <= kAccountNameMax) take(name);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

// Marker lines must match exactly, with no trimming, and any END line closes whichever list is
// open. Returning true keeps the marker itself from being read as list data.
bool SwitchSection(std::string_view line, Section& section) {
  static constexpr struct {
    std::string_view begin, end;
    Section section;
  } kSections[] = {
      {"BEGIN IGNORELIST", "END IGNORELIST", Section::Ignore},
      {"BEGIN IDENTITIES", "END IDENTITIES", Section::Identities},
      {"BEGIN BUDDYLIST", "END BUDDYLIST", Section::Buddies},
  };
  for (const auto& s : kSections) {
    if (line == s.begin) {
      section = s.section;
      return true;
    }
    if (line == s.end) {
      section = Section::None;
      return true;
    }
  }
  return false;
}

void ReadListLine(std::string_view line, Section section, AccountReply& out) {
  switch (section) {
    case Section::Ignore:
      EachName(line, [&](std::string_view name) { out.ignoreNames.emplace_back(name); });
      break;
    case Section::Identities:
      EachName(line, [&](std::string_view name) { out.identities.emplace_back(name); });
      break;
    case Section::Buddies: {
      // Only the first colon splits the line: "Friends:a,b" gives group "Friends" with names a and
      // b; the group text is not trimmed or checked.
      size_t colon = line.find(':');
      if (colon == std::string_view::npos) break;
      std::string group(line.substr(0, colon));
      EachName(line.substr(colon + 1), [&](std::string_view name) { out.buddies.push_back({group, std::string(name)}); });
      break;
    }
    case Section::None:
      break;
  }
}

}  // namespace

AccountReply ParseAccountReply(std::string_view label, std::string_view reply, CookieStore& cookie, int64_t now) {
  AccountReply out;
  const size_t headerEnd = reply.find(kHeaderEnd);
  if (headerEnd == std::string_view::npos) {
    out.notices.emplace_back("*** Authenticate received an incomplete header.");
    out.result = kLoginFailed;
    return out;
  }
  Section section = Section::None;
  size_t pos = 0;
  while (pos < reply.size()) {
    // CR and LF are each separators, so "A\r\nB" yields "A", then an empty line that is skipped,
    // then "B".
    size_t end = reply.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = reply.size();
    // A line counts as body only when it starts after the first "\r\n\r\n" begins; cookie, error
    // and list lines are honoured in the header as well.
    const bool inBody = pos > headerEnd;
    std::string_view line = reply.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || SwitchSection(line, section)) continue;
    // The rejection line also starts with "ERROR: ", so it must be tested first; it adds no
    // notice.
    if (line == kRejected) {
      cookie.Clear();
      out.result = kLoginRejected;
    } else if (StartsWith(line, kErrorPrefix)) {
      cookie.Clear();
      if (out.result == kLoginOk) out.result = kLoginFailed;
      out.notices.push_back(std::string(label) + ": " + std::string(line));
    } else if (StartsWith(line, kSetCookie)) {
      auto value = CookieFromSetCookie(line.substr(kSetCookie.size()), now);
      if (value && !cookie.Add(*value)) out.notices.emplace_back("*** Cookie was too big! (burp)");
    } else if (section != Section::None) {
      ReadListLine(line, section, out);
    } else if (inBody) {
      if (StartsWith(line, kLoginPrefix)) {
        out.hasAccountLogin = true;
        // The count argument cuts the value to kAccountNameMax characters; the full line is still
        // kept in bodyLines.
        out.accountLogin = std::string(line.substr(kLoginPrefix.size(), kAccountNameMax));
      }
      out.bodyLines.emplace_back(line);
    }
  }
  if (out.result == kLoginOk && cookie.Empty()) out.result = kLoginNoCookie;
  return out;
}
