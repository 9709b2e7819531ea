// The away status on the typed line's real route: chat text makes the user
// available before it goes, 'way' mode sends lines as away messages, and the
// away commands. The away requests and the room lines share one log, so a
// row shows their order.
#include "extras/away_line_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/blend_set.h"
#include "session/typed_line_router.h"
#include "tests/unit/extras/away_surroundings.h"

namespace {

// No line of these tests is an emote.
class NoEmotes final : public EmoteShortcut {
 public:
  // Every line is answered NotEmote, so the emote step never takes a line and routing moves on.
  EmoteVerdict Take(const RoutedLine&) override { return EmoteVerdict::NotEmote; }
};

// The fixture stands in for the router's settings source, chat sender, input history and feedback.
// It logs each send, refusal and system line into log_, so a row can check the order of away
// requests against room lines.
class AwayRouteTest : public ::testing::Test, LineSettingsSource, ChatLineSender, InputHistory, LineFeedback {
 protected:
  AwayRouteTest() {
    // Pointing the recorder at the same log puts each away request into it as an "away CODE TEXT"
    // row.
    program_.log = &log_;
    // The away commands read anonymous mode from program_ and write their system lines into the
    // shared log.
    RegisterAwayCommands(
        commands_, away_, hook_, [this] { return program_.anonymous; },
        [this](std::string_view text) { log_.push_back("system " + std::string(text)); });
  }

  // Routes text the way a line typed by the user travels, with no extra fields.
  LineOutcome Type(std::string_view text) { return router_.Route({text, LineSource::Typed, {}, ""}); }

  // Anonymous mode follows program_, so one flag reaches both the router and the away status.
  LineSettings Current() override { return {kDefaultStyle, 0, false, false, program_.anonymous, 1252}; }
  bool Connected() override { return true; }
  bool SendRoomLine(LineKind, std::string_view text) override {
    log_.push_back("text " + std::string(text));
    return true;
  }
  bool SendAwayMessage(std::string_view text) override {
    log_.push_back("away message " + std::string(text));
    return true;
  }
  void SendFailed() override { log_.push_back("send failed"); }
  void ShowUnsent(LineKind, std::string_view) override { log_.push_back("unsent"); }
  std::string Newest() override { return {}; }
  void Add(std::string_view) override {}
  void SystemLine(std::string_view text) override { log_.push_back("system " + std::string(text)); }
  void ShowGivenLine(std::string_view) override {}
  void Refused() override { log_.push_back("beep"); }

  std::vector<std::string> log_;
  RecordingAwaySurroundings program_;
  // Members are built in declaration order, and each one needs the ones above it: away_ needs
  // program_, hook_ needs away_, and router_ needs all the rest.
  AwayStatus away_{program_, false};
  AwayLineHook hook_{away_};
  CommandTable commands_;
  NoEmotes emotes_;
  UserBlend blend_;
  TypedLineRouter router_{{commands_, emotes_, hook_, *this, ReplaceOutgoingTags, blend_, *this, *this, *this}};
};

TEST_F(AwayRouteTest, TypingAfterGoingAwaySendsAvailableBeforeTheText) {
  struct Row {
    const char* what;
    std::vector<const char*> lines;
    std::vector<std::string> log;
    int status;
  } rows[] = {
      {"away, then text", {"/away 2", "hello"}, {"away 2   Busy", "away 0   Available", "text hello"}, 0},
      {"text while available sends no status", {"hello"}, {"text hello"}, 0},
      {"/away alone is available, sent", {"/away 4", "/away"}, {"away 4   Not at my Desk", "away 0   Available"}, 0},
      {"/noaway", {"/away 7", "/noaway"}, {"away 7   On Vacation", "away 0   Available"}, 0},
      {"/noaway with an argument keeps the status",
       {"/away 7", "/noaway 3"},
       {"away 7   On Vacation", "system usage: away\r\n*** The 'away' cmd does not accept '3' as an argument."},
       7},
      {"a status is held to 11", {"/away 25"}, {"away 11 Auto Away"}, 11},
      {"'way' mode: the line is an away message, the status stays",
       {"/away 3", "/way", "brb", "/noway", "back"},
       {"away 3   Not at Home", std::string("system ") + kWayModeOnText, "away message brb",
        std::string("system ") + kWayModeOffText, "away 0   Available", "text back"},
       0},
      {"'way' mode while available: the server shows the away message, so the next text sends available once",
       {"/way", "brb", "/noway", "back", "more"},
       {std::string("system ") + kWayModeOnText, "away message brb", std::string("system ") + kWayModeOffText,
        "away 0   Available", "text back", "text more"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts at status 0, set with Never so nothing is sent, and with an empty log, so no
    // row depends on the one before.
    away_.Set(0, AwaySend::Never);
    log_.clear();
    for (const char* line : row.lines) Type(line);
    EXPECT_EQ(log_, row.log);
    EXPECT_EQ(away_.Status(), row.status);
  }
}

TEST_F(AwayRouteTest, ARefusedArgumentKeepsTheLine) {
  // A refused argument leaves the typed line Kept instead of Taken.
  EXPECT_EQ(Type("/noaway 3"), LineOutcome::Kept);
  EXPECT_EQ(Type("/away 3"), LineOutcome::Taken);
}

TEST_F(AwayRouteTest, AnonymousModeIgnoresTheCommand) {
  away_.Set(2, AwaySend::Never);
  program_.anonymous = true;
  log_.clear();
  // Interpret is called directly. Done with an empty log and the status still 2 shows that the
  // command was accepted but had no effect.
  EXPECT_EQ(commands_.Interpret({"/away 5", LineSource::Typed, {}, ""}).kind, CommandVerdict::Kind::Done);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(away_.Status(), 2);
}

}  // namespace
