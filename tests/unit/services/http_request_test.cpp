/*
 * Tests reading a request head from a scripted peer whose clock moves only by the waits, splitting
 * the request line, finding the Basic authorization value and comparing credentials. ReadHead
 * drives the peer by WaitReadable, then Receive, and reads elapsed time from NowMs.
 */
#include <gtest/gtest.h>

#include <deque>

#include "services/http_request.h"

namespace {

using http::HeadOutcome;

// A peer that sends pieces after pauses; the clock moves only by the waits.
struct Step {
  uint32_t afterMs;  // time before the piece arrives
  // Receive returns 0 on this step, which reads as the peer closing.
  std::string piece; // "" = the peer closes
};

// failing makes every wait report an error. The steps are used up front to back.
class ScriptedPeer final : public http::HeadSource {
 public:
  explicit ScriptedPeer(std::deque<Step> steps, bool failing = false) : steps_(std::move(steps)), failing_(failing) {}
  int WaitReadable(uint32_t timeoutMs) override {
    if (failing_) return -1;
    // A piece due later than the timeout costs the whole timeout and shortens its own remaining
    // wait. For example, a wait of 60000 ms on a piece due in 70000 moves the clock 60000 and
    // leaves 10000.
    if (steps_.empty() || steps_.front().afterMs > timeoutMs) {
      now_ += timeoutMs;
      if (!steps_.empty()) steps_.front().afterMs -= timeoutMs;
      return 0;
    }
    // Otherwise the clock moves only to the piece's arrival.
    now_ += steps_.front().afterMs;
    steps_.front().afterMs = 0;
    return 1;
  }
  // Hands out up to length bytes of the front piece and drops the step once it is used up.
  int Receive(char* buffer, int length) override {
    Step& step = steps_.front();
    if (step.piece.empty()) return 0;
    int n = std::min(length, static_cast<int>(step.piece.size()));
    std::copy(step.piece.begin(), step.piece.begin() + n, buffer);
    step.piece.erase(0, static_cast<size_t>(n));
    if (step.piece.empty()) steps_.pop_front();
    return n;
  }
  uint32_t NowMs() override { return now_; }
  // Starts 4096 ms below the 32-bit wrap, so elapsed time is right only if computed by unsigned
  // subtraction.
  uint32_t now_ = 0xFFFFF000;  // the tick count wraps during the read

 private:
  std::deque<Step> steps_;
  bool failing_;
};

TEST(HttpHead, ReadEndsAtTheBlankLineTheLimitTheTimeOutOrTheEnd) {
  const std::string big(3000, 'a');
  struct Row {
    const char* what;
    std::deque<Step> steps;
    HeadOutcome outcome;
  } rows[] = {
      {"whole at once", {{0, "GET / HTTP/1.0\r\n\r\n"}}, HeadOutcome::Complete},
      {"byte by byte over 50 s", {{10000, "GET / "}, {20000, "HTTP/1.0\r\n"}, {20000, "\r\n"}}, HeadOutcome::Complete},
      {"blank line split", {{0, "GET / HTTP/1.0\r\n\r"}, {5, "\n"}}, HeadOutcome::Complete},
      {"bytes after the blank line are kept out of the wait", {{0, "GET / HTTP/1.0\r\n\r\nbody"}}, HeadOutcome::Complete},
      {"only newlines are no blank line", {{0, "GET /\n\n"}}, HeadOutcome::TimedOut},
      {"nothing within 60 s", {}, HeadOutcome::TimedOut},
      {"slow drip past 60 s in all", {{30000, "GET "}, {29999, "/ HT"}, {2, "TP/1.0\r\n\r\n"}}, HeadOutcome::TimedOut},
      {"2047 bytes without a blank line", {{0, big}}, HeadOutcome::TooLarge},
      {"blank line just past the limit", {{0, std::string(2045, 'a') + "\r\n\r\n"}}, HeadOutcome::TooLarge},
      {"blank line ending at the limit", {{0, std::string(2043, 'a') + "\r\n\r\n"}}, HeadOutcome::Complete},
      {"peer closes first", {{0, "GET / HT"}, {10, ""}}, HeadOutcome::Reset},
      {"zero byte", {{0, std::string("GET /a\0b HTTP/1.0\r\n", 20)}}, HeadOutcome::Malformed},
  };
  // A slow drip of 30000 + 29999 + 2 = 60001 ms times out, so the minute counts from the start,
  // not per gap. A blank line ending at byte 2047 completes, but 2047 bytes with none, or a blank
  // line ending at byte 2049, is too large. Bare "\n\n" is not a blank line.
  for (Row& row : rows) {
    ScriptedPeer peer(row.steps);
    std::string head;
    EXPECT_EQ(ReadHead(peer, head), row.outcome) << row.what;
    EXPECT_LE(head.size(), http::kHeadLimit) << row.what;
  }
  ScriptedPeer broken({}, true);
  std::string head;
  // A failing wait ends the read as Reset, the same outcome as a peer that closes.
  EXPECT_EQ(ReadHead(broken, head), HeadOutcome::Reset);
}

TEST(HttpHead, TimedOutReadHasWaitedTheWholeMinuteAndNoMore) {
  ScriptedPeer peer({{59000, "GET / HTTP/1.0\r\n"}});
  const uint32_t start = peer.now_;
  std::string head;
  EXPECT_EQ(ReadHead(peer, head), HeadOutcome::TimedOut);
  // 59000 ms go to the piece and 1000 to the last wait, so the total is the timeout exactly, even
  // across the wrap.
  EXPECT_EQ(peer.now_ - start, http::kHeadTimeoutMs);
  EXPECT_EQ(head, "GET / HTTP/1.0\r\n");
}

TEST(HttpRequest, LineIsTakenApart) {
  struct Row {
    const char* head;
    bool notImplemented, isHead, valid, simple, root;
    const char* target;
  } rows[] = {
      {"GET / HTTP/1.0\r\n\r\n", false, false, true, false, true, "/"},
      {"get / http/1.0\r\n\r\n", false, false, true, false, true, "/"},
      {"GET /a HTTPS/1.0\r\n\r\n", false, false, true, true, false, "/a+HTTPS/1.0"},
      {"GET /a.txt http/0.9\r\n\r\n", false, false, true, true, false, "/a.txt"},
      {"HEAD /a.txt HTTP/1.1\r\nHost: x\r\n\r\n", false, true, true, false, false, "/a.txt"},
      {"GET /\r\n\r\n", false, false, true, true, true, "/"},
      {"GET /a.txt\r\n\r\n", false, false, true, true, false, "/a.txt"},
      {"GET /a.txt HTTP/0.9\r\n\r\n", false, false, true, true, false, "/a.txt"},
      {"GET /my file.txt HTTP/1.0\r\n\r\n", false, false, true, false, false, "/my+file.txt"},
      {"GET /my file.txt\r\n\r\n", false, false, true, true, false, "/my+file.txt"},
      {"GET /a.txt    HTTP/1.0   \r\n\r\n", false, false, true, false, false, "/a.txt"},
      {"GET  /a.txt HTTP/1.0\r\n\r\n", false, false, false, false, false, ""},
      {"GET /? HTTP/1.0\r\n\r\n", false, false, true, false, false, "/?"},
      {"GET http://x/ HTTP/1.0\r\n\r\n", false, false, false, false, false, ""},
      {"GETX / HTTP/1.0\r\n\r\n", false, false, false, false, false, ""},
      {"POST / HTTP/1.0\r\n\r\n", true, false, false, false, false, ""},
      {"options * HTTP/1.0\r\n\r\n", true, false, false, false, false, ""},
      {"Delete /a HTTP/1.0\r\n\r\n", true, false, false, false, false, ""},
      {"CONNECT /x:443 HTTP/1.0\r\n\r\n", true, false, false, false, false, ""},
      {"UNLINK /a HTTP/1.0\r\n\r\n", true, false, false, false, false, ""},
      {"PATCHY /a HTTP/1.0\r\n\r\n", false, false, false, false, false, ""},
      {"\r\n\r\n", false, false, false, true, false, ""},
  };
  // The method ignores case. A version other than HTTP/x.y, as "HTTPS/1.0", joins the target and
  // makes the request simple. Spaces inside the target become "+", and trailing spaces are
  // dropped. A double space, an absolute URL or an unknown method is invalid. A listed unsupported
  // method, even "UNLINK", sets notImplemented instead.
  for (const Row& row : rows) {
    http::Request r = http::ParseRequest(row.head);
    EXPECT_EQ(r.notImplemented, row.notImplemented) << row.head;
    EXPECT_EQ(r.isHead, row.isHead) << row.head;
    EXPECT_EQ(r.valid, row.valid) << row.head;
    // Invalid rows check only the three flags above.
    if (!row.valid) continue;
    EXPECT_EQ(r.simple, row.simple) << row.head;
    EXPECT_EQ(r.root, row.root) << row.head;
    EXPECT_EQ(r.target, row.target) << row.head;
  }
}

TEST(HttpRequest, BasicAuthorizationValueRunsToTheEndOfItsLine) {
  struct Row {
    const char* head;
    std::optional<std::string> value;
  } rows[] = {
      {"GET / HTTP/1.0\r\nAuthorization: Basic dTpw\r\n\r\n", "dTpw"},
      {"GET / HTTP/1.0\r\nauthorization: basic dTpw \r\n\r\n", "dTpw "},
      {"GET / HTTP/1.0\r\nX: 1\r\nAuthorization:Basic  dTpw\r\n\r\n", " dTpw"},
      {"GET / HTTP/1.0\r\nAuthorization: Digest x\r\n\r\n", std::nullopt},
      {"GET / HTTP/1.0\r\nX-Authorization: Basic dTpw\r\n\r\n", std::nullopt},
      {"GET / HTTP/1.0\r\n\r\n", std::nullopt},
  };
  // The value runs to the end of its line, keeping trailing and extra leading spaces. The header
  // name and "basic" ignore case, and the space after the colon may be missing. Digest or a longer
  // header name gives no value.
  for (const Row& row : rows) EXPECT_EQ(http::ParseRequest(row.head).basicAuthorization, row.value) << row.head;
}

TEST(HttpRequest, CredentialsCompareWhole) {
  EXPECT_TRUE(http::SameCredential("dTpw", "dTpw"));
  // Comparison is whole and case-sensitive: any difference in length or in a character fails.
  for (const char* other : {"dTpx", "dTp", "dTpww", "", "DTPW"}) EXPECT_FALSE(http::SameCredential(other, "dTpw")) << other;
  EXPECT_FALSE(http::SameCredential("x", ""));
}

}  // namespace
