// The last step of a line: code page to UTF-8 within a line's 512 bytes, the
// connection check, 'way' mode and a failed send.
#include "session/send_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bytes are read as characters of the given code page, so the same bytes give different UTF-8
// under 1251 and 1252. Bytes that are already UTF-8 are encoded a second time, and ESC and ASCII
// pass through unchanged. A code page the system cannot convert gives nullopt.
TEST(OutgoingUtf8, TypedTextOfTheCodePageBecomesUtf8) {
  const struct {
    const char* name;
    std::string text;
    unsigned codePage;
    std::optional<std::string> utf8;
  } rows[] = {
      {"a-umlaut of 1252", "\xE4", 1252, "\xC3\xA4"},
      {"1252 beyond Latin-1", "\x80 \x9F", 1252, "\xE2\x82\xAC \xC5\xB8"},
      {"Cyrillic of 1251", "\xE0\xE1\xE2", 1251, "\xD0\xB0\xD0\xB1\xD0\xB2"},
      {"the same bytes in 1252", "\xE0\xE1\xE2", 1252, "\xC3\xA0\xC3\xA1\xC3\xA2"},
      {"UTF-8 bytes are code-page text too", "\xC3\xA4", 1252, "\xC3\x83\xC2\xA4"},
      {"escapes and ASCII stay", "\x1B[1mhi\x1B[x1m", 1251, "\x1B[1mhi\x1B[x1m"},
      {"empty", "", 1252, ""},
      {"a code page the system cannot convert", "abc", 12345, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(OutgoingUtf8(row.text, row.codePage), row.utf8);
  }
}

// The UTF-8 form may hold at most 511 bytes, leaving one for the terminator. 255 two-byte
// characters plus "a" make 511 bytes and fit, while 256 of them make 512 and are refused. Plain
// ASCII hits the same limit at 512 characters.
TEST(OutgoingUtf8, TheUtf8FormMustFitALineWithItsTerminator) {
  EXPECT_EQ(OutgoingUtf8(std::string(255, '\xE4') + "a", 1252).value_or("").size(), 511u);
  EXPECT_FALSE(OutgoingUtf8(std::string(256, '\xE4'), 1252).has_value());
  EXPECT_EQ(OutgoingUtf8(std::string(511, 'a'), 1252).value_or("").size(), 511u);
  EXPECT_FALSE(OutgoingUtf8(std::string(512, 'a'), 1252).has_value());
}

// A sender and an away status that write what they are asked into one log.
class Recorders : public ChatLineSender, public AwayHook {
 public:
  // The sender and the away hook write into one log, so the tests can check the order of calls
  // across both roles.
  std::vector<std::string> log;
  bool connected = true;
  bool sendWorks = true;
  bool wayMode = false;

  bool Connected() override { return connected; }
  bool SendRoomLine(LineKind kind, std::string_view text) override {
    log.push_back("room " + std::to_string(static_cast<int>(kind)) + " " + std::string(text));
    return sendWorks;
  }
  bool SendAwayMessage(std::string_view text) override {
    log.push_back("away message " + std::string(text));
    return sendWorks;
  }
  void SendFailed() override { log.push_back("failed"); }
  void ShowUnsent(LineKind kind, std::string_view text) override {
    log.push_back("unsent " + std::to_string(static_cast<int>(kind)) + " " + std::string(text));
  }
  bool WayMode() override { return wayMode; }
  // Logged as "available", which lets the table show when the away status is told that chat text
  // is going out.
  void ChatTextGoingOut() override { log.push_back("available"); }
};

// The line is converted before anything else. In the "too long" row, 300 two-byte characters make
// 600 bytes and are refused with an empty log, before the connection is checked. Without a
// connection the converted text goes to ShowUnsent. In 'way' mode the text goes out as an away
// message, with no "available" note. A room send logs "available" first. A failed send in either
// mode adds "failed". Kind 2 in the log is LineKind::Emote cast to int.
TEST(SendLine, TheConnectionAndTheAwayStatusDecideWhereTheLineGoes) {
  const struct {
    const char* name;
    bool connected;
    bool sendWorks;
    bool wayMode;
    std::string text;
    SendResult result;
    std::vector<std::string> log;
  } rows[] = {
      {"sent", true, true, false, "h\xE4", SendResult::Sent, {"available", "room 2 h\xC3\xA4"}},
      {"not connected", false, true, false, "h\xE4", SendResult::NotConnected, {"unsent 2 h\xC3\xA4"}},
      {"send fails", true, false, false, "hi", SendResult::Failed, {"available", "room 2 hi", "failed"}},
      {"'way' mode", true, true, true, "gone", SendResult::Sent, {"away message gone"}},
      {"'way' mode fails", true, false, true, "gone", SendResult::Failed, {"away message gone", "failed"}},
      {"too long", true, true, false, std::string(300, '\xE4'), SendResult::Refused, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Recorders r;
    r.connected = row.connected;
    r.sendWorks = row.sendWorks;
    r.wayMode = row.wayMode;
    // The same recorder is passed as both the sender and the away hook.
    EXPECT_EQ(SendLine(r, r, LineKind::Emote, row.text, 1252), row.result);
    EXPECT_EQ(r.log, row.log);
  }
}

}  // namespace
