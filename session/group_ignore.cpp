/*
 * Fetches group-ignore sources from a file or over plain HTTP and loads them into the lock-guarded
 * GroupIgnoreList. ReloadGroupIgnore fetches the veto source first, then the list, parses the list
 * with the never-ignore set attached to the rules, and replaces the held names only after both
 * fetches succeed. Each fetch reads one byte more than kGroupSourceLimit, so a source that is too
 * large can be told apart from one exactly at the limit. Every step and failure goes to the status
 * callback.
 */
#include "session/group_ignore.h"

#include "core/service_hosts.h"
#include "core/text_format.h"
#include "platform/files.h"
#include "protocol/http_client.h"
#include "session/string_list.h"

namespace {

// Room for the reply's header besides the body.
constexpr size_t kHeaderAllowance = 16384;

// The body of an HTTP reply that said "200 OK" before its blank line; the
// failure's status text otherwise.
std::optional<std::string_view> ReplyBody(std::string_view reply, const char** failure) {
  if (reply.empty()) {
    *failure = "missing status";
    return std::nullopt;
  }
  // The header ends at the first blank line, and the body starts four bytes after it.
  size_t blank = reply.find("\r\n\r\n");
  if (blank == std::string_view::npos) {
    *failure = "missing header";
    return std::nullopt;
  }
  // Only the status line counts: a header field may say anything.
  if (reply.substr(0, reply.find("\r\n")).find(" 200 ") == std::string_view::npos) {
    *failure = "Not 200 OK";
    return std::nullopt;
  }
  // For example, "HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody" gives "body".
  return reply.substr(blank + 4);
}

std::optional<std::string> FetchHttpSource(platform::Window window, const std::string& source,
                                           const GroupStatus& status) {
  std::string_view rest = std::string_view(source).substr(7);
  size_t slash = rest.find('/');
  // A slash at position 0 means there is no host; an address without a path is refused rather than
  // given "/".
  if (slash == std::string_view::npos || slash == 0) {
    status("Bad URL");
    return std::nullopt;
  }
  // The part before the first slash may carry a port, which ParseServiceHost reads.
  ServiceHost host = ParseServiceHost(rest.substr(0, slash));
  HttpRequest request;
  request.path = std::string(rest.substr(slash));
  request.clientLines = "Referer: " + source + "\r\n";
  status("opened http");
  // The cap allows the body limit, room for the header, and one byte more, so an oversized reply
  // shows up as bounded or as a body over the limit instead of as a valid list.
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
  // Either sign of an oversized reply refuses it, and the list loaded before stays.
  if (reply.bounded || body->size() > kGroupSourceLimit) {
    status("recv http too large");
    return std::nullopt;
  }
  // A reply cut short is refused, so a partial list never replaces the one loaded before.
  if (HttpReplyCut(reply.text)) {
    status("recv http cut off");
    return std::nullopt;
  }
  return std::string(*body);
}

std::optional<std::string> FetchFileSource(const std::string& source, const GroupStatus& status) {
  // At most limit plus one bytes are read: a file of exactly 65399 bytes passes, and a longer one
  // fails the size check.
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

bool GroupIgnoreList::Contains(std::string_view name) const {
  // Every accessor takes the lock, so a reader on any thread sees either the old set or the new
  // one, never a mix.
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
  // An empty list source does nothing and reports nothing, and the loaded list stays.
  if (sources.list.empty()) return std::nullopt;
  NameSet never;
  // The veto source is optional; without it the never-ignore set stays empty.
  if (!sources.veto.empty()) {
    std::optional<std::string> data = FetchGroupSource(window, sources.veto, status);
    // A failed veto fetch stops the reload before the list is fetched, so the old names stay.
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
  // rules is a copy, so this pointer to the local set never reaches the caller; it is valid only
  // during ParseGroupIgnore.
  rules.never = &never;
  GroupIgnoreParse parse = ParseGroupIgnore(*data, rules);
  // The names are read before kept is moved into the list below.
  std::vector<std::string> kept = parse.kept.Names();
  list.Replace(std::move(parse.kept));
  status(FormatString("Loaded %d ignores, kept %d from %s", parse.counted, static_cast<int>(kept.size()),
                      sources.list.c_str()));
  status("Done OK");
  return kept;
}
