// The typed line's route: which collaborator takes which line from which
// source, composing with the tool bar, the code page on the way out, the
// connection check and the input history. Every collaborator writes what it
// is asked into one log, so a row shows the order too.
#include "session/typed_line_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/blend_set.h"

namespace {

// The escape byte that opens the style codes in the expected sent lines.
const std::string E = "\x1B";

// The fixture stands in for every collaborator of the router at once. Each override writes a line
// to log_, so one vector shows which collaborator was called and in what order. The member fields
// decide what each override returns.
class RouterTest : public ::testing::Test,
                   EmoteShortcut,
                   AwayHook,
                   LineSettingsSource,
                   ChatLineSender,
                   InputHistory,
                   LineFeedback {
 protected:
  RouterTest() {
    // /ping logs its word and argument and reports success, so its line is Taken and enters the
    // history.
    commands_.Register("ping", [this](const CommandCall& call) {
      log_.push_back("command " + std::string(call.word) + " [" + std::string(call.argument.value_or("")) + "]");
      return true;
    });
    // /delay reports failure, which leaves the line Kept and out of the history.
    commands_.Register("delay", [this](const CommandCall&) {
      log_.push_back("command /delay (usage)");
      return false;
    });
    // The rainbow row expects this set to go out as a fade tag listing #ff0000,#0000ff.
    blend_.SetSet({{0x0000FF, 0xFF0000}, BlendMode::Blended});
  }

  // Routes one line; by default it is typed, with no tool-bar buttons and no selected name.
  LineOutcome Route(std::string_view text, LineSource source = LineSource::Typed, TypedLineButtons buttons = {},
                    std::string_view selected = "") {
    return router_.Route({text, source, buttons, selected});
  }

  // EmoteShortcut
  EmoteVerdict Take(const RoutedLine& line) override {
    log_.push_back("emote " + std::string(line.text));
    return emoteVerdict_;
  }
  // AwayHook
  bool WayMode() override { return wayMode_; }
  void ChatTextGoingOut() override { log_.push_back("available"); }
  // LineSettingsSource
  LineSettings Current() override { return settings_; }
  // ChatLineSender
  bool Connected() override { return connected_; }
  bool SendRoomLine(LineKind kind, std::string_view text) override {
    // The names are indexed by the LineKind value.
    static const char* const kKinds[] = {"speak", "think", "emote"};
    log_.push_back(std::string("send ") + kKinds[static_cast<int>(kind)] + " " + std::string(text));
    return sendWorks_;
  }
  bool SendAwayMessage(std::string_view text) override {
    log_.push_back("away message " + std::string(text));
    return sendWorks_;
  }
  void SendFailed() override { log_.push_back("send failed"); }
  void ShowUnsent(LineKind, std::string_view text) override { log_.push_back("unsent " + std::string(text)); }
  // InputHistory
  std::string Newest() override { return history_.empty() ? std::string() : history_.front(); }
  void Add(std::string_view line) override { history_.insert(history_.begin(), std::string(line)); }
  // LineFeedback
  void SystemLine(std::string_view text) override { log_.push_back("system " + std::string(text)); }
  void ShowGivenLine(std::string_view text) override { log_.push_back("shown " + std::string(text)); }
  void Refused() override { log_.push_back("beep"); }

  std::vector<std::string> log_;
  std::vector<std::string> history_;
  EmoteVerdict emoteVerdict_ = EmoteVerdict::NotEmote;
  bool wayMode_ = false;
  bool connected_ = true;
  bool sendWorks_ = true;
  LineSettings settings_{kDefaultStyle, 0xFF8000, false, true, false, 1252};
  CommandTable commands_;
  UserBlend blend_;
  // The router holds the fixture as each collaborator interface along with commands_ and blend_.
  // It must be declared after them, because members are built in declaration order.
  TypedLineRouter router_{{commands_, *this, *this, *this, ReplaceOutgoingTags, blend_, *this, *this, *this}};
};

// Each row resets the log and the history and sets the emote verdict and the anonymous setting. It
// then checks the outcome, the log in order and what entered the history.
TEST_F(RouterTest, EachStepTakesItsLines) {
  const std::string notAvailable = "system *** /join is not available yet";
  struct Row {
    const char* name;
    const char* text;
    LineSource source;
    EmoteVerdict emote;
    bool anonymous;
    std::vector<std::string> log;
    LineOutcome outcome;
    std::vector<std::string> history;
  };
  const LineSource typed = LineSource::Typed;
  const EmoteVerdict notEmote = EmoteVerdict::NotEmote;
  // A leading slash goes to the command table unless it is doubled or the sender is anonymous. A
  // colon line is offered to the emote shortcut first. Chat text calls ChatTextGoingOut before the
  // send. CopyData text is shown before anything else. PlayFile lines skip commands and emotes and
  // never enter the history. A Kept line never enters the history either. Anonymous text keeps its
  // tags unconverted and loses its trailing tab, while the history keeps it as typed.
  const Row rows[] = {
      {"chat text", "hi <b>you</b>", typed, notEmote, false,
       {"available", "send speak hi " + E + "[1myou" + E + "[x1m"}, LineOutcome::Taken, {"hi <b>you</b>"}},
      {"a command", "/ping 5", typed, notEmote, false, {"command /ping [5]"}, LineOutcome::Taken, {"/ping 5"}},
      {"a command that keeps its line", "/delay", typed, notEmote, false, {"command /delay (usage)"},
       LineOutcome::Kept, {}},
      {"a command not built yet", "/join Linux", typed, notEmote, false, {notAvailable}, LineOutcome::Kept, {}},
      {"no such command", "/frobnicate", typed, notEmote, false,
       {"system *** Unrecognized command, use '/help' for a list of commands."}, LineOutcome::Kept, {}},
      {"a doubled slash is chat text", "//ping 5", typed, notEmote, false, {"available", "send speak /ping 5"},
       LineOutcome::Taken, {"//ping 5"}},
      {"not an emote", ":waves", typed, notEmote, false, {"emote :waves", "available", "send speak :waves"},
       LineOutcome::Taken, {":waves"}},
      {"an emote sent", ":waves bob", typed, EmoteVerdict::Done, false, {"emote :waves bob"}, LineOutcome::Taken,
       {":waves bob"}},
      {"an emote refused", ":waves", typed, EmoteVerdict::Refused, false, {"emote :waves"}, LineOutcome::Kept, {}},
      {"anonymous: no commands", "/ping 5", typed, notEmote, true, {"available", "send speak /ping 5"},
       LineOutcome::Taken, {"/ping 5"}},
      {"anonymous: no emotes, bare text", ":<b>x</b>\t", typed, EmoteVerdict::Done, true,
       {"available", "send speak :<b>x</b>"}, LineOutcome::Taken, {":<b>x</b>\t"}},
      {"another program's text is shown first", "hi", LineSource::CopyData, notEmote, false,
       {"shown hi", "available", "send speak hi"}, LineOutcome::Taken, {"hi"}},
      {"another program's command", "/join Linux", LineSource::CopyData, notEmote, false,
       {"shown /join Linux", notAvailable}, LineOutcome::Kept, {}},
      {"a button's command", "/ping 1", LineSource::Button, notEmote, false, {"command /ping [1]"},
       LineOutcome::Taken, {"/ping 1"}},
      {"the extension's emote", ":waves", LineSource::Extension, EmoteVerdict::Done, false, {"emote :waves"},
       LineOutcome::Taken, {":waves"}},
      {"a play file sends commands as text", "/ping 5", LineSource::PlayFile, notEmote, false,
       {"available", "send speak /ping 5"}, LineOutcome::Taken, {}},
      {"a play file's colon line is text", ":waves", LineSource::PlayFile, EmoteVerdict::Done, false,
       {"available", "send speak :waves"}, LineOutcome::Taken, {}},
      {"the code page's text goes out as UTF-8", "gr\xFC\xDF", typed, notEmote, false,
       {"available", "send speak gr\xC3\xBC\xC3\x9F"}, LineOutcome::Taken, {"gr\xFC\xDF"}},
      {"an empty line", "", typed, notEmote, false, {}, LineOutcome::Kept, {}},
  };
  // Only the fields the rows vary are reset; connected_, sendWorks_ and settings_ otherwise stay
  // as the fixture set them.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log_.clear();
    history_.clear();
    emoteVerdict_ = row.emote;
    settings_.anonymous = row.anonymous;
    EXPECT_EQ(Route(row.text, row.source), row.outcome);
    EXPECT_EQ(log_, row.log);
    EXPECT_EQ(history_, row.history);
  }
}

// The tool bar's buttons and the style, preface and way-mode settings decide the sent text. Only
// the last log line, the send itself, is compared.
TEST_F(RouterTest, TheToolBarAndTheSettingsComposeTheLine) {
  struct Row {
    const char* name;
    TypedLineButtons buttons;
    uint32_t style;
    bool preface;
    bool wayMode;
    const char* selected;
    std::string sent;
  };
  // colourIndex 3 gives the code 38 after ESC[. A thought wraps the text in ESC[*m and ESC[%m and
  // adds bold inside only when the style has kStyleThoughts. An emote drops the italic. The
  // preface puts the selected name in parentheses. Way mode sends an away message without the fade
  // tag.
  const Row rows[] = {
      {"bold and the list's red", {.bold = true, .colourIndex = 3}, kDefaultStyle, false, false, "",
       "send speak " + E + "[1m" + E + "[38mhi"},
      {"the custom colour", {.colour = true, .colourIndex = 3}, kDefaultStyle, false, false, "",
       "send speak " + E + "[#0080ffmhi"},
      {"a thought", {.think = true, .bold = true}, kDefaultStyle, false, false, "",
       "send think " + E + "[*mhi" + E + "[%m"},
      {"a styled thought", {.think = true, .bold = true}, kDefaultStyle | kStyleThoughts, false, false, "",
       "send think " + E + "[*m" + E + "[1mhi" + E + "[%m"},
      {"an emote", {.emote = true, .italic = true}, kDefaultStyle, false, false, "", "send emote hi"},
      {"the rainbow", {.fade = true, .colourIndex = 3}, kDefaultStyle, false, false, "",
       "send speak <fade #ff0000,#0000ff>hi</fade>"},
      {"the preface names the selection", {}, kDefaultStyle, true, false, "sunny_dee", "send speak (sunny_dee) hi"},
      {"no preface without the option", {}, kDefaultStyle, false, false, "sunny_dee", "send speak hi"},
      {"'way' mode: an away message without the rainbow", {.fade = true, .colourIndex = 3}, kDefaultStyle, false,
       true, "", "away message " + E + "[38mhi"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log_.clear();
    settings_.style = row.style;
    settings_.preface = row.preface;
    wayMode_ = row.wayMode;
    EXPECT_EQ(Route("hi", LineSource::Typed, row.buttons, row.selected), LineOutcome::Taken);
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), row.sent);
  }
}

// Every line that is not sent comes back Kept, beeps last and stays out of the history. With no
// connection, the line is composed and shown as unsent without calling ChatTextGoingOut. A failed
// send calls SendFailed. A line too long, either composed at 510 bytes or after conversion, only
// beeps; each of the 300 bytes takes two once converted.
TEST_F(RouterTest, ALineThatIsNotSentStaysAndBeeps) {
  const struct {
    const char* name;
    bool connected;
    bool sendWorks;
    std::string text;
    std::vector<std::string> log;
  } rows[] = {
      {"no connection", false, true, "h\xE4", {"unsent " + E + "[1mh\xC3\xA4", "beep"}},
      {"the send fails", true, false, "hi", {"available", "send speak " + E + "[1mhi", "send failed", "beep"}},
      {"too long to compose", true, true, std::string(510, 'a'), {"beep"}},
      {"too long as UTF-8", true, true, std::string(300, '\xE4'), {"beep"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    log_.clear();
    connected_ = row.connected;
    sendWorks_ = row.sendWorks;
    TypedLineButtons bold;
    bold.bold = true;
    EXPECT_EQ(Route(row.text, LineSource::Typed, bold), LineOutcome::Kept);
    EXPECT_EQ(log_, row.log);
    EXPECT_TRUE(history_.empty());
  }
}

// History is newest-first. A line equal to the newest is not added again, but an older duplicate
// is kept. With keepHistory off, neither text nor commands are added.
TEST_F(RouterTest, TheHistoryKeepsEachNewLineOnTopOnce) {
  for (const char* line : {"one", "two", "two", "/ping", "two"}) Route(line);
  EXPECT_EQ(history_, (std::vector<std::string>{"two", "/ping", "two", "one"}));
  settings_.keepHistory = false;
  Route("three");
  Route("/ping");
  EXPECT_EQ(history_.front(), "two") << "[Options] History off keeps nothing";
}

// A command can send through SendChatText with call.line, so the original line's bold button and
// tag conversion apply (<i> becomes ESC[2m ... ESC[x2m). The typed command enters the history
// once. When not connected, the command fails and the line stays out of the history.
TEST_F(RouterTest, ACommandSendsTextThroughTheRouteWithTheLinesToolBar) {
  commands_.Register("think", [this](const CommandCall& call) {
    return router_.SendChatText(call.argument.value_or(""), LineKind::Think, call.line) == LineOutcome::Taken;
  });
  TypedLineButtons bold;
  bold.bold = true;
  settings_.style = kDefaultStyle | kStyleThoughts;
  EXPECT_EQ(Route("/think <i>hm</i>", LineSource::Typed, bold), LineOutcome::Taken);
  EXPECT_EQ(log_, (std::vector<std::string>{"available", "send think " + E + "[*m" + E + "[1m" + E + "[2mhm" + E +
                                                                "[x2m" + E + "[%m"}));
  EXPECT_EQ(history_, std::vector<std::string>{"/think <i>hm</i>"});
  connected_ = false;
  EXPECT_EQ(Route("/think again"), LineOutcome::Kept);
  EXPECT_EQ(history_.size(), 1u);
}

// An event macro's line was expanded before it came: its command sends the
// text as it stands, so that a name a variable brought in is never expanded
// a second time.
TEST_F(RouterTest, AnEventMacrosCommandIsNotExpandedAgain) {
  commands_.Register("think", [this](const CommandCall& call) {
    return router_.SendChatText(call.argument.value_or(""), LineKind::Think, call.line) == LineOutcome::Taken;
  });
  // Log entries 0 and 1 come from the event macro's line, 2 and 3 from the typed one.
  EXPECT_EQ(Route("/think <i>hm</i>", LineSource::EventMacro), LineOutcome::Taken);
  EXPECT_EQ(Route("/think <i>hm</i>", LineSource::Typed), LineOutcome::Taken);
  ASSERT_EQ(log_.size(), 4u);
  EXPECT_NE(log_[1].find("<i>hm</i>"), std::string::npos) << log_[1];
  EXPECT_EQ(log_[3].find("<i>"), std::string::npos) << "a typed line is expanded: " << log_[3];
}

// The code page is read from the settings on each route. So the same byte gives different UTF-8
// after codePage changes from the fixture's value to 1251.
TEST_F(RouterTest, SettingsAreAskedForEachLineAsTheyAreNow) {
  Route("\xE0");
  settings_.codePage = 1251;
  Route("\xE0");
  EXPECT_EQ(log_, (std::vector<std::string>{"available", "send speak \xC3\xA0", "available", "send speak \xD0\xB0"}));
}

}  // namespace
