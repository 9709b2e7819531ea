/*
 * Reads a request head from a HeadSource until a blank line, the size limit, the time limit or a
 * failure stops it. The head is then split into its method flags, its version form and its target,
 * and any Basic credential is taken out. SameCredential compares that credential with the expected
 * one.
 */
#include "services/http_request.h"

#include "services/http_text.h"

namespace http {
namespace {

// Matched without regard to case at the very start of the head. "OPTIONS " has no slash, so
// "OPTIONS *" is covered too.
constexpr std::string_view kNotImplemented[] = {"TRACE /", "OPTIONS ", "POST /",   "PUT /",   "CONNECT /",
                                                "PATCH /", "LINK /",   "UNLINK /", "DELETE /"};

std::optional<std::string> BasicAuthorization(std::string_view head) {
  // The leading newline means only a header at the start of a line matches, never the request line
  // itself. The first Authorization header decides: if it is not Basic, no later one is looked at.
  constexpr std::string_view kName = "\nauthorization:";
  for (size_t at = 0; at + kName.size() <= head.size(); ++at) {
    if (!EqualsNoCase(head.substr(at, kName.size()), kName)) continue;
    size_t value = at + kName.size();
    while (value < head.size() && head[value] == ' ') ++value;
    if (!StartsWithNoCase(head.substr(value), "basic ")) return std::nullopt;
    value += 6;
    size_t end = head.find_first_of("\r\n", value);
    return std::string(head.substr(value, end == std::string_view::npos ? std::string_view::npos : end - value));
  }
  return std::nullopt;
}

}  // namespace

HeadOutcome ReadHead(HeadSource& source, std::string& head) {
  head.clear();
  const uint32_t start = source.NowMs();
  // Each receive asks only for the room still left, so the head can never grow past kHeadLimit.
  char buffer[kHeadLimit];
  for (;;) {
    if (head.find("\r\n\r\n") != std::string::npos) return HeadOutcome::Complete;
    if (head.size() >= kHeadLimit) return HeadOutcome::TooLarge;
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    uint32_t spent = source.NowMs() - start;
    if (spent >= kHeadTimeoutMs) return HeadOutcome::TimedOut;
    int ready = source.WaitReadable(kHeadTimeoutMs - spent);
    if (ready == 0) {
      if (source.NowMs() - start >= kHeadTimeoutMs) return HeadOutcome::TimedOut;
      continue;  // woke early: wait for what is left
    }
    if (ready < 0) return HeadOutcome::Reset;
    int n = source.Receive(buffer, static_cast<int>(kHeadLimit - head.size()));
    // A count larger than was asked for is treated like a failed connection.
    if (n <= 0 || static_cast<size_t>(n) > kHeadLimit - head.size()) return HeadOutcome::Reset;
    head.append(buffer, static_cast<size_t>(n));
    if (head.find('\0') != std::string::npos) return HeadOutcome::Malformed;
  }
}

Request ParseRequest(std::string_view head) {
  Request r;
  for (std::string_view prefix : kNotImplemented)
    if (StartsWithNoCase(head, prefix)) r.notImplemented = true;
  r.basicAuthorization = BasicAuthorization(head);
  r.line = std::string(head.substr(0, head.find_first_of("\r\n")));
  std::string_view line = r.line;
  r.isHead = StartsWithNoCase(line, "HEAD ");
  r.valid = StartsWithNoCase(line, "GET /") || StartsWithNoCase(line, "HEAD /");

  // The version is the last word after trailing blanks are cut. In "GET /a b HTTP/1.0" it is
  // "HTTP/1.0", and the target becomes "/a+b". In "GET /" the last word is "/", so the request is
  // simple.
  size_t end = line.find_last_not_of(' ');
  std::string_view trimmed = end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
  size_t lastSpace = trimmed.rfind(' ');
  std::string_view version = lastSpace == std::string_view::npos ? trimmed : trimmed.substr(lastSpace + 1);
  const bool versionWord = lastSpace != std::string_view::npos && StartsWithNoCase(version, "HTTP/");
  r.simple = !versionWord || EqualsNoCase(version, "HTTP/0.9");
  if (!r.valid) return r;

  size_t from = trimmed.find(' ');
  while (from < trimmed.size() && trimmed[from] == ' ') ++from;
  // Without a version word the path runs to the end of the trimmed line.
  std::string_view path = trimmed.substr(from, versionWord ? lastSpace - from : std::string_view::npos);
  size_t pathEnd = path.find_last_not_of(' ');
  path = path.substr(0, pathEnd == std::string_view::npos ? 0 : pathEnd + 1);
  r.target.assign(path);
  for (char& c : r.target)
    if (c == ' ') c = '+';
  r.root = r.target == "/";
  return r;
}

bool SameCredential(std::string_view presented, std::string_view expected) {
  // A length mismatch only sets a bit. The loop runs over the whole presented length either way,
  // and the modulo keeps every read of `expected` in range, even when it is shorter.
  unsigned difference = presented.size() == expected.size() ? 0 : 1;
  for (size_t i = 0; i < presented.size(); ++i)
    difference |= static_cast<unsigned char>(presented[i]) ^
                  static_cast<unsigned char>(expected.empty() ? 0 : expected[i % expected.size()]);
  return difference == 0;
}

}  // namespace http
