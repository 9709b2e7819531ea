#pragma once
// Reading and taking apart a request head. Every read is bounded: the head is
// at most kHeadLimit bytes and must arrive within kHeadTimeoutMs in all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace http {

inline constexpr size_t kHeadLimit = 2047;
inline constexpr uint32_t kHeadTimeoutMs = 60000;

// Where a head comes from: a connection, or a test's script.
class HeadSource {
 public:
  virtual ~HeadSource() = default;
  // Waits at most `timeoutMs` for data or the end: 1 readable, 0 timed out, -1 error.
  virtual int WaitReadable(uint32_t timeoutMs) = 0;
  // Takes at most `length` bytes: the count, 0 when the peer closed, -1 on an error.
  virtual int Receive(char* buffer, int length) = 0;
  // Milliseconds from any start (wrapping like a tick count).
  virtual uint32_t NowMs() = 0;
};

enum class HeadOutcome {
  Complete,   // a blank line (CR LF CR LF) arrived
  Reset,      // the peer closed or the connection failed: no answer
  TimedOut,   // 408
  TooLarge,   // kHeadLimit bytes without a blank line: 413
  Malformed,  // a zero byte in the head: 400
};

// Reads until the blank line, the limit, the time-out or the end. `head`
// receives what arrived (at most kHeadLimit bytes).
HeadOutcome ReadHead(HeadSource& source, std::string& head);

// The request as the server reads it.
struct Request {
  std::string line;            // the request line
  bool notImplemented = false; // TRACE, OPTIONS, POST, PUT, CONNECT, PATCH, LINK, UNLINK, DELETE
  bool isHead = false;         // begins "HEAD "
  bool valid = false;          // begins "GET /" or "HEAD /"
  bool simple = false;         // no version word ("HTTP/...", any case), or HTTP/0.9: no status line in the answer
  bool root = false;           // the path is "/" alone
  // The path from its "/" to the version word, blanks inside turned into "+".
  std::string target;
  // The value of "Authorization: Basic " to the end of its line.
  std::optional<std::string> basicAuthorization;
};

Request ParseRequest(std::string_view head);

// Compares a presented credential with the expected one in time that does
// not depend on where they differ.
bool SameCredential(std::string_view presented, std::string_view expected);

}  // namespace http
