#include "session/group_ignore.h"

#include "core/chars.h"
#include "core/numbers.h"
#include "core/service_hosts.h"
#include "core/text_format.h"
#include "platform/files.h"
#include "protocol/http_client.h"
#include "session/string_list.h"
#include "session/user_record.h"

namespace {

// Room for the reply's header besides the body.
constexpr size_t kHeaderAllowance = 16384;

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Calls `take` with each line that is not empty, not a comment and has two
// commas, split into its first field, its second field and the rest.
template <typename Take>
void ForEachListLine(std::string_view data, Take take) {
  size_t at = 0;
  while (at < data.size()) {
    size_t end = data.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(at, end - at);
    at = data.find_first_not_of("\r\n", end);
    if (at == std::string_view::npos) at = data.size();
    if (line.empty() || line.front() == '#') continue;
    size_t first = line.find(',');
    if (first == std::string_view::npos) continue;
    size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) continue;
    take(TrimSpaces(line.substr(0, first)), line.substr(first + 1, second - first - 1));
  }
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  return !text.empty();
}

// Whether a 10-character date is recent enough: at most rules.days days
// before now (seconds) or before today (a day). Nothing for a malformed date.
std::optional<bool> DateRecent(std::string_view date, const GroupIgnoreRules& rules) {
  if (date.substr(0, 2) == "0x") {
    for (char c : date.substr(2))
      if (!IsHexDigit(static_cast<unsigned char>(c))) return std::nullopt;
    int64_t seconds = ParseHex(std::string(date).c_str());
    return static_cast<int64_t>(rules.now) - seconds <= static_cast<int64_t>(rules.days) * 86400;
  }
  if (date[4] != '/' || date[7] != '/') return std::nullopt;
  std::string_view year = date.substr(0, 4), month = date.substr(5, 2), day = date.substr(8, 2);
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
  int64_t then = DayNumber(ParseInt(std::string(year).c_str()), ParseInt(std::string(month).c_str()),
                           ParseInt(std::string(day).c_str()));
  return DayNumber(rules.today.year, rules.today.month, rules.today.day) - then <= rules.days;
}

// The body of an HTTP reply that said "200 OK" before its blank line; the
// failure's status text otherwise.
std::optional<std::string_view> ReplyBody(std::string_view reply, const char** failure) {
  if (reply.empty()) {
    *failure = "missing status";
    return std::nullopt;
  }
  size_t blank = reply.find("\r\n\r\n");
  if (blank == std::string_view::npos) {
    *failure = "missing header";
    return std::nullopt;
  }
  if (reply.substr(0, blank).find("200 OK") == std::string_view::npos) {
    *failure = "Not 200 OK";
    return std::nullopt;
  }
  return reply.substr(blank + 4);
}

std::optional<std::string> FetchHttpSource(platform::Window window, const std::string& source,
                                           const GroupStatus& status) {
  std::string_view rest = std::string_view(source).substr(7);
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos || slash == 0) {
    status("Bad URL");
    return std::nullopt;
  }
  ServiceHost host = ParseServiceHost(rest.substr(0, slash));
  HttpRequest request;
  request.path = std::string(rest.substr(slash));
  request.clientLines = "Referer: " + source + "\r\n";
  status("opened http");
  HttpReply reply = FetchHttp(window, host, request, kGroupSourceLimit + kHeaderAllowance + 1, "Group Ignore");
  status("send http");
  if (reply.outcome != HttpOutcome::Replied) {
    status("recv http failed");
    return std::nullopt;
  }
  const char* failure = nullptr;
  std::optional<std::string_view> body = ReplyBody(reply.text, &failure);
  if (!body) {
    status(std::string("recv http ") + failure);
    return std::nullopt;
  }
  if (reply.bounded || body->size() > kGroupSourceLimit) {
    status("recv http too large");
    return std::nullopt;
  }
  if (HttpReplyCut(reply.text)) {
    status("recv http cut off");
    return std::nullopt;
  }
  return std::string(*body);
}

std::optional<std::string> FetchFileSource(const std::string& source, const GroupStatus& status) {
  std::optional<std::string> data = platform::ReadFileHead(source, kGroupSourceLimit + 1);
  if (!data) {
    status("Bad File");
    return std::nullopt;
  }
  status("opened file");
  if (data->size() > kGroupSourceLimit) {
    status("file too large");
    return std::nullopt;
  }
  return data;
}

}  // namespace

bool NameSet::Contains(std::string_view name) const { return folded_.count(FoldedName(name)) != 0; }

bool NameSet::Add(std::string_view name) {
  if (names_.size() >= kMaxGroupNames || !folded_.insert(FoldedName(name)).second) return false;
  names_.emplace_back(name);
  return true;
}

NameSet ParseNeverIgnore(std::string_view data) {
  NameSet never;
  ForEachListLine(data, [&](std::string_view name, std::string_view) {
    if (IsListableName(name)) never.Add(name);
  });
  return never;
}

GroupIgnoreParse ParseGroupIgnore(std::string_view data, const GroupIgnoreRules& rules) {
  GroupIgnoreParse result;
  ForEachListLine(data, [&](std::string_view name, std::string_view date) {
    if (name.empty() || date.size() != 10) return;
    ++result.counted;
    std::optional<bool> recent = DateRecent(date, rules);
    if (!recent || !*recent || !IsListableName(name)) return;
    if (rules.isBuddy && rules.isBuddy(name)) return;
    if (rules.never && rules.never->Contains(name)) return;
    result.kept.Add(name);
  });
  return result;
}

int64_t DayNumber(int year, int month, int day) {
  // Days from civil (H. Hinnant): March-based years make February the last month.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yearOfEra = y - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool GroupIgnoreList::Contains(std::string_view name) const {
  std::lock_guard<std::mutex> lock(lock_);
  return names_.Contains(name);
}

void GroupIgnoreList::Replace(NameSet names) {
  std::lock_guard<std::mutex> lock(lock_);
  names_ = std::move(names);
}

std::vector<std::string> GroupIgnoreList::Names() const {
  std::lock_guard<std::mutex> lock(lock_);
  return names_.Names();
}

size_t GroupIgnoreList::Size() const {
  std::lock_guard<std::mutex> lock(lock_);
  return names_.Size();
}

std::optional<std::string> FetchGroupSource(platform::Window window, const std::string& source,
                                            const GroupStatus& status) {
  std::optional<std::string> data = StartsWithName(source, "http://") ? FetchHttpSource(window, source, status)
                                                                         : FetchFileSource(source, status);
  if (data) status(FormatString("data read %lu bytes from %s", static_cast<unsigned long>(data->size()),
                                source.c_str()));
  return data;
}

std::optional<std::vector<std::string>> ReloadGroupIgnore(platform::Window window, const GroupIgnoreSources& sources,
                                                          GroupIgnoreRules rules, GroupIgnoreList& list,
                                                          const GroupStatus& status) {
  if (sources.list.empty()) return std::nullopt;
  NameSet never;
  if (!sources.veto.empty()) {
    std::optional<std::string> data = FetchGroupSource(window, sources.veto, status);
    if (!data) {
      status("Failed to open noignore list.");
      return std::nullopt;
    }
    never = ParseNeverIgnore(*data);
  }
  status("Loading");
  std::optional<std::string> data = FetchGroupSource(window, sources.list, status);
  if (!data) {
    status("Failed to open ignore list.");
    return std::nullopt;
  }
  if (!sources.veto.empty())
    status(FormatString("Loaded %d noignores from %s", static_cast<int>(never.Size()), sources.veto.c_str()));
  rules.never = &never;
  GroupIgnoreParse parse = ParseGroupIgnore(*data, rules);
  std::vector<std::string> kept = parse.kept.Names();
  list.Replace(std::move(parse.kept));
  status(FormatString("Loaded %d ignores, kept %d from %s", parse.counted, static_cast<int>(kept.size()),
                      sources.list.c_str()));
  status("Done OK");
  return kept;
}
