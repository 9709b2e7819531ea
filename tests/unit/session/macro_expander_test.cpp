// The macro expander: tags, replacements, variables, whole words, the pass
// limit, the capacity, host patterns, the address question and the event
// macros.
#include "session/macro_expander.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "session/event_macros.h"
#include "session/host_patterns.h"
#include "session/macro_pattern.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

// Live values of a small room.
class RoomSources : public MacroSources {
 public:
  // Room, SelectedUser, RoomUsers, IgnoredInRoom, ServerAddress, HostPatterns and
  // PersonalityEntries read the public fields below, so each test can change them. The other
  // values are fixed and appear verbatim in the expected rows: NextRoom gives "Lobby:2" for %DEST%
  // and ChatName gives "me_self" for %NAME% and <me>.
  std::string Room() const override { return room; }
  std::string NextRoom() const override { return "Lobby:2"; }
  // An empty previous room is what makes %PREV% fall back to "the room" in the variable rows.
  std::string PreviousRoom() const override { return {}; }
  std::string ChatName() const override { return "me_self"; }
  std::string Followed() const override { return "leader"; }
  std::string SelectedUser() const override { return selected; }
  std::string LastIgnoreDays() const override { return "7"; }
  std::string LastIgnoredUser() const override { return "pest"; }
  // The fixed count 12 is what %ICNT% shows in the "%IDAY%/%IUSR%/%ICNT%/%VER%" row.
  int IgnoreCount() const override { return 12; }
  std::vector<MacroRoomUser> RoomUsers() const override { return users; }
  std::vector<std::string> IgnoredInRoom() const override { return ignored; }
  // Counts every call in `asked` and hands out the queued answers front first. An empty queue
  // gives nullopt, which the expander treats as a cancel: in AskEveryOccurrenceAndFailOnCancel the
  // line stays "%ASK%" and the expansion fails.
  std::optional<std::string> AskText() override {
    ++asked;
    if (answers.empty()) return std::nullopt;
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Goes through the real ConfirmRevealAddress with false, so %HOST% asks on each expansion:
  // AddressOnlyAfterTheQuestion records two questions for two expansions, while the true form asks
  // only once.
  bool RevealAddress() override { return ConfirmRevealAddress(false); }
  std::string AddressText() const override { return "10.0.0.7"; }
  std::string ServerAddress() const override { return server; }
  std::string HostPatterns() const override { return hostPatterns; }
  std::optional<std::string> ResolveHost(std::string_view host) override {
    resolved.emplace_back(host);
    if (host == "chat.yahoo.com" || host == "CHAT.YAHOO.COM") return "66.1.2.3";
    return DottedHost(host);
  }
  std::vector<Replacement> PersonalityEntries() const override { return personality; }
  // Collects the expander's notices, so tests can check that a loop or a growing entry reports
  // exactly one notice and that ordinary lines report none.
  void Notice(std::string_view text) override { notices.emplace_back(text); }

  std::string room = "Chat Central";
  std::string selected = "buddy_b";
  // %RCNT% counts all five entries. %LIST% leaves out me_self, which matches ChatName, and struck,
  // whose third flag is set, giving "alice, bob and carol". %BUDS% then keeps only those with the
  // second flag, giving "alice and carol".
  std::vector<MacroRoomUser> users = {
      {"me_self", false, false}, {"alice", true, false}, {"bob", false, false},
      {"struck", true, true},    {"carol", true, false},
  };
  std::vector<std::string> ignored = {"troll", "spammer"};
  // A deque, so AskText can take answers from the front in the order a test queued them.
  std::deque<std::string> answers;
  int asked = 0;
  std::string server;
  std::string hostPatterns;
  std::vector<std::string> resolved;
  std::vector<Replacement> personality;
  std::vector<std::string> notices;
};

class MacroExpanderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.unixSeconds = 1765541040;  // Friday, December 12, 2025 12:04:00 UTC
    // Points the platform clock at clock_, so %DATE%, %TIME%, %time% and %BEAT% read the fixed
    // time. TearDown passes nullptr so that later tests do not inherit it.
    platform::SetTestClock(&clock_);
  }
  void TearDown() override { platform::SetTestClock(nullptr); }

  // Turns each "^" into ESC, expands in place within `capacity` bytes, and hands the success flag
  // back through `ok` when one is given. It returns the result with ESC shown as "^" again, so the
  // expected rows read like the inputs. `user` selects whether user and personality entries apply.
  std::string Expand(std::string_view text, bool user = true, size_t capacity = 512, bool* ok = nullptr) {
    std::string line = Esc(text);
    bool result = ExpandMacros(line, capacity, user, list_, sources_);
    if (ok) *ok = result;
    return Visible(line);
  }

  platform::TestClock clock_;
  ReplacementList list_;
  RoomSources sources_;
};

TEST_F(MacroExpanderTest, LinesInEscapesOut) {
  // The replacement holds both <user> and %ROOM%, so the "<wave>" row needs further passes over
  // the inserted text before it is finished.
  list_.Set("<wave>", "waves at <user> from %ROOM%");
  // The kWholeWordMark prefix makes "brb" match only where it stands alone: the rows with "abrb",
  // "brbx" and "brb2" stay unchanged.
  list_.Set("brb", std::string(1, kWholeWordMark) + "be right back");
  // Rows worth tracing: "</x>" becomes ^[m, while <big> and <sup> come from the expander's own
  // fixed tags. Upper-case "<B>" is not a tag. In "x^[1mbrb" the escape is skipped, so the letter
  // x before it blocks the whole-word match.
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      // tags
      {"<red>hi</x> <b>b</b><big>B</big><sup>s</sup>", "^[38mhi^[m ^[1mb^[x1m^[8mB^[x8m^[9ms^[x9m"},
      {"<B>stays</B>", "<B>stays</B>"},
      // defaults, two passes: "<user>" then "%USER%"
      {"<hello>", "^[2mHello^[x2m buddy_b."},
      {"<me> in <room>", "me_self in Chat Central"},
      {"<wave>", "waves at buddy_b from Chat Central"},
      // variables
      {"%DEST% %PREV% %WHOM%", "Lobby:2 the room leader"},
      {"%IDAY%/%IUSR%/%ICNT%/%VER%", "7/pest/12/226"},
      {"%RCNT% here, %LCNT% ignored", "5 here, 2 ignored"},
      {"%LIST%", "alice, bob and carol"},
      {"%BUDS%", "alice and carol"},
      {"%LUSR%", "troll and spammer"},
      {"%PUSH%x%POP%", "^[*mx^[%m"},
      {"%DATE% %TIME% %time% %BEAT%", "Friday, December 12 12:04:00 12:04 PM @544"},
      {"%HTTP% %WEBCAM%", "(server is off) (webcam is off)"},
      // whole-word entries
      {"brb", "be right back"},
      {"brb, then", "be right back, then"},
      {"abrb brbx brb2", "abrb brbx brb2"},
      {"^[1mbrb", "^[1mbe right back"},
      {"x^[1mbrb", "x^[1mbrb"},
      {"_brb_", "_be right back_"},
      // a pattern inside an escape is left alone
      {"^[<b>m", "^[<b>m"},
      // variables are case-sensitive
      {"%room% %Room%", "%room% %Room%"},
  };
  // Every row must both give its text and report success, and no row may leave a notice (checked
  // after the loop).
  for (const auto& row : rows) {
    bool ok = false;
    EXPECT_EQ(Expand(row.text, true, 512, &ok), row.expected) << row.text;
    EXPECT_TRUE(ok) << row.text;
  }
  EXPECT_TRUE(sources_.notices.empty());
}

TEST_F(MacroExpanderTest, DefaultsForMissingValues) {
  sources_.room.clear();
  sources_.selected.clear();
  sources_.users.clear();
  sources_.ignored.clear();
  // With a server address, %HTTP% and %WEBCAM% build URLs from it instead of the "(... is off)"
  // texts.
  sources_.server = "10.1.1.1:8080";
  // Traced: the empty room gives "the room", the missing selected user gives "everyone", each
  // empty list gives "you", and the empty user list counts 0.
  EXPECT_EQ(Expand("%ROOM% %USER% %LIST% %BUDS% %LUSR% %RCNT%"), "the room everyone you you you 0");
  EXPECT_EQ(Expand("%HTTP% %WEBCAM%"), "http://10.1.1.1:8080/ http://10.1.1.1:8080/mywebcam.html");
}

TEST_F(MacroExpanderTest, TwelveHourClock) {
  const struct {
    int64_t seconds;
    const char* expected;
  } rows[] = {
      {1765497600, "0:00 AM"},       // midnight shows 0
      {1765497600 + 11 * 3600 + 59 * 60, "11:59 AM"},
      {1765497600 + 12 * 3600, "12:00 PM"},
      {1765497600 + 23 * 3600 + 5 * 60, "11:05 PM"},
  };
  for (const auto& row : rows) {
    clock_.unixSeconds = row.seconds;
    EXPECT_EQ(Expand("%time%"), row.expected);
  }
}

TEST_F(MacroExpanderTest, WithoutUserEntriesOnlyTagsAndVariables) {
  // With user entries off, the default <hello> stays as written, but the tag <red> and the
  // variable %NAME% are still expanded.
  EXPECT_EQ(Expand("<red><hello> %NAME%", false), "^[38m<hello> me_self");
}

TEST_F(MacroExpanderTest, PersonalityEntriesFirstAndWithoutCase) {
  // The key "HOWDY" matches "howdy", so these entries ignore case. Their replacement is expanded
  // further, so <b> becomes ^[1m.
  sources_.personality = {{"HOWDY", "<b>hi</b>"}};
  EXPECT_EQ(Expand("howdy all"), "^[1mhi^[x1m all");
  // With user entries off, personality entries are skipped too.
  EXPECT_EQ(Expand("howdy all", false), "howdy all");
}

TEST_F(MacroExpanderTest, LoopsStopAtThePassLimitAndSaySo) {
  // Each entry rewrites into the other, so every pass changes the line. Expansion stops at the
  // pass limit, still succeeds and notices once. Which form is left depends on how many passes
  // ran, so both forms are accepted.
  list_.Set("<ping>", "<pong>");
  list_.Set("<pong>", "<ping>");
  bool ok = false;
  std::string out = Expand("<ping>!", true, 512, &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(out == "<ping>!" || out == "<pong>!") << out;
  ASSERT_EQ(sources_.notices.size(), 1u);
  EXPECT_EQ(sources_.notices[0], kMacroLoopNotice);
}

TEST_F(MacroExpanderTest, GrowingReplacementsStopAtTheCapacityAndSaySo) {
  // Each pass adds "ab" and keeps "<grow>", so the line grows until it would pass the capacity.
  // The whole expansion then fails, returns the original text and notices once.
  list_.Set("<grow>", "ab<grow>");
  bool ok = true;
  std::string text = "say <grow>";
  EXPECT_EQ(Expand(text, true, 512, &ok), text);  // unchanged
  EXPECT_FALSE(ok);
  ASSERT_EQ(sources_.notices.size(), 1u);
  EXPECT_EQ(sources_.notices[0], kMacroOverflowNotice);
  // Doubling entries reach the limit within a few passes.
  list_.Set("<x>", "<x><x>");
  EXPECT_EQ(Expand("<x>", true, 64, &ok), "<x>");
  EXPECT_FALSE(ok);
}

TEST_F(MacroExpanderTest, CapacityRules) {
  bool ok = true;
  // 400 bytes is four times the capacity of 100; such input is refused untouched.
  std::string huge(4 * 100, 'a');
  EXPECT_EQ(Expand(huge, true, 100, &ok), huge);  // 4 x capacity is refused
  EXPECT_FALSE(ok);
  // A 99-byte line with nothing to expand passes unchanged and succeeds.
  EXPECT_EQ(Expand(std::string(99, 'a'), true, 100, &ok), std::string(99, 'a'));
  EXPECT_TRUE(ok);
  // A result that would not fit the capacity fails and leaves the text.
  std::string tags;
  for (int i = 0; i < 30; ++i) tags += "<b>";  // 90 bytes become 120
  EXPECT_EQ(Expand(tags, true, 100, &ok), tags);
  EXPECT_FALSE(ok);
  // Unlike the growing replacements above, these capacity failures leave no notice.
  EXPECT_TRUE(sources_.notices.empty());
}

TEST_F(MacroExpanderTest, AskEveryOccurrenceAndFailOnCancel) {
  // Each <?> and each %ASK% asks separately and takes the next queued answer, so two occurrences
  // ask twice.
  sources_.answers = {"one", "two"};
  EXPECT_EQ(Expand("<?> and %ASK%"), "one and two");
  EXPECT_EQ(sources_.asked, 2);
  bool ok = true;
  // The queue is now empty, so AskText returns nullopt: the text is left as is and the call fails.
  EXPECT_EQ(Expand("%ASK%", true, 512, &ok), "%ASK%");
  EXPECT_FALSE(ok);
}

TEST_F(MacroExpanderTest, AddressOnlyAfterTheQuestion) {
  {
    // The scripted answers reply to platform questions in order. No gives "(ipaddress is off)" and
    // Yes lets AddressText through; both expansions ask with the title "Verify" and
    // kAddressWarning.
    ScriptedAnswers answers({platform::Answer::No, platform::Answer::Yes});
    EXPECT_EQ(Expand("I am %HOST%"), "I am (ipaddress is off)");
    EXPECT_EQ(Expand("I am %HOST%"), "I am 10.0.0.7");
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[0].title, "Verify");
    EXPECT_EQ(answers.Questions()[0].text, kAddressWarning);
  }
  // Clears the remembered answer, so the true form starts by asking. The call at the end keeps
  // later tests from inheriting a remembered Yes.
  ForgetAddressAnswer();
  ScriptedAnswers answers({platform::Answer::Yes});
  EXPECT_TRUE(ConfirmRevealAddress(true));
  EXPECT_TRUE(ConfirmRevealAddress(true));  // remembered: not asked again
  EXPECT_EQ(answers.Questions().size(), 1u);
  ForgetAddressAnswer();
}

TEST_F(MacroExpanderTest, HostPatterns) {
  sources_.hostPatterns = "(*.yahoo.com),http://(*.geocities.com),(1.2.3.4)";
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"see chat.yahoo.com now", "see 66.1.2.3 now"},
      {"http://www.geocities.com/x", "http://(hostnotfound)/x"},
      {"www.geocities.com/x", "www.geocities.com/x"},  // the prefix is missing
      {"at 1.2.3.4", "at 1.2.3.4"},
      {"CHAT.YAHOO.COM", "66.1.2.3"},
      {"nothing here", "nothing here"},
  };
  for (const auto& row : rows) EXPECT_EQ(Expand(row.text), row.expected) << row.text;
}

// The hosts the resolve report looks up: the items as written, with the
// wildcard of a host taken out; items that name no host are left out.
TEST(HostPatternHosts, EachItemsHostInOrder) {
  // Each pair is the item and its host. The star is removed, and in the first row so is the dot
  // that would then lead the host.
  const std::vector<PatternHost> expected = {
      {"(*.yahoo.com)", "yahoo.com"},
      {"http://(www.example.net)/x", "www.example.net"},
      {"(1.2.3.4)", "1.2.3.4"},
      {"(abc*def)", "abcdef"},
  };
  // The empty item, "no host" (no parentheses), "(*)" (nothing left after removing the star) and
  // "(unclosed" (no closing parenthesis) yield no entries.
  EXPECT_EQ(PatternHosts("(*.yahoo.com),,no host,http://(www.example.net)/x,(*),(1.2.3.4),(abc*def),(unclosed"),
            expected);
  EXPECT_TRUE(PatternHosts("").empty());
}

TEST(MacroPattern, WordBoundariesAndEscapes) {
  const struct {
    const char* text;
    size_t at, length;
    bool boundary;
  } rows[] = {
      {"lol", 0, 3, true},      {"xlol", 1, 3, false},       {"lolx", 0, 3, false},
      {"\xE4lol", 1, 3, false},  // a-umlaut is a letter
      {"^[1m^[2mlol", 8, 3, true}, {"a^[1m^[2mlol", 9, 3, false}, {"a^[123456789mlol", 13, 3, false},
      {"lol.", 0, 3, true},     {"_lol_", 1, 3, true},
  };
  // Checks the characters just outside [at, at + length). Escapes before the match are skipped, so
  // the character before them decides: "a^[123456789mlol" has a 12-byte escape after the a, puts
  // "lol" at 13, and fails.
  for (const auto& row : rows) {
    EXPECT_EQ(AtWordBoundaries(Esc(row.text), row.at, row.length), row.boundary) << row.text;
  }
  std::string text = "aaa";
  // An empty pattern does nothing.
  EXPECT_EQ(ReplacePattern(text, "", "x", {}, 100), PatternStep::None);
  // One call replaces every "a" of "aaa", and the inserted text is not searched again.
  EXPECT_EQ(ReplacePattern(text, "a", "aa", {}, 100), PatternStep::Replaced);
  EXPECT_EQ(text, "aaaaaa");  // inserted text is not searched again
  // Doubling six "a" would need 12 bytes, more than the capacity of 8.
  EXPECT_EQ(ReplacePattern(text, "a", "aa", {}, 8), PatternStep::Overflow);
}

TEST_F(MacroExpanderTest, EventMacros) {
  // Entries are looked up under the names EventMacroName gives. SendEventMacro expands the entry
  // and passes the line with a command flag to the callback. It returns false when there is no
  // entry or in anonymous mode.
  list_.Set("<enter!>", "<hello> from %NAME%");
  list_.Set("<quit!>", "/away gone");
  list_.Set("<webcam!>", "%NAME% live");
  std::vector<std::string> interpreted;
  std::vector<bool> commands;
  // Records each line and its command flag in call order.
  auto interpret = [&](const std::string& line, bool command) {
    interpreted.push_back(line);
    commands.push_back(command);
  };
  EXPECT_TRUE(SendEventMacro(MacroEvent::Enter, false, list_, sources_, interpret));
  EXPECT_TRUE(SendEventMacro(MacroEvent::Quit, false, list_, sources_, interpret));
  EXPECT_FALSE(SendEventMacro(MacroEvent::Leave, false, list_, sources_, interpret));  // no entry
  EXPECT_FALSE(SendEventMacro(MacroEvent::Enter, true, list_, sources_, interpret));   // anonymous
  ASSERT_EQ(interpreted.size(), 2u);
  EXPECT_EQ(Visible(interpreted[0]), "^[2mHello^[x2m buddy_b. from me_self");
  EXPECT_EQ(interpreted[1], "/away gone");
  // Only the "/away gone" entry is sent as a command; the greeting of <enter!> is plain text.
  EXPECT_EQ(commands, (std::vector<bool>{false, true}));
  // The caption is the expanded <webcam!> entry.
  EXPECT_EQ(WebcamCaption(list_, sources_, false), "me_self live");
  EXPECT_EQ(WebcamCaption(list_, sources_, true), "") << "anonymous mode shows no caption";
  const std::pair<MacroEvent, const char*> names[] = {
      {MacroEvent::Enter, "<enter!>"}, {MacroEvent::Leave, "<leave!>"},   {MacroEvent::Follow, "<follow!>"},
      {MacroEvent::NoFollow, "<nofollow!>"}, {MacroEvent::Ignore, "<ignore!>"}, {MacroEvent::Quit, "<quit!>"}};
  for (auto [event, name] : names) EXPECT_EQ(EventMacroName(event), name);
}

// Another user's name that begins with "/" never turns an event macro into a
// command: only the user's own macro text decides.
TEST_F(MacroExpanderTest, AVariableNeverMakesAnEventMacroACommand) {
  sources_.selected = "/cmd calc";
  list_.Set("<leave!>", "%USER% was here");
  std::vector<std::pair<std::string, bool>> interpreted;
  EXPECT_TRUE(SendEventMacro(MacroEvent::Leave, false, list_, sources_,
                             [&](const std::string& line, bool command) { interpreted.emplace_back(line, command); }));
  ASSERT_EQ(interpreted.size(), 1u);
  // The name is substituted verbatim, leading "/" included; only the command flag stays false.
  EXPECT_EQ(interpreted[0].first, "/cmd calc was here");
  EXPECT_FALSE(interpreted[0].second);
}

TEST_F(MacroExpanderTest, TheDialogChangesTheListWhileAnotherThreadExpands) {
  // One thread rewrites the entries 200 times while this thread expands 200 times.
  std::thread dialog([this] {
    for (int i = 0; i < 200; ++i) {
      list_.Set("<wave>", i % 2 ? "waves" : "waves back");
      list_.Set("<gone>", i % 2 ? "here" : "");
    }
  });
  for (int i = 0; i < 200; ++i) {
    std::string out = Expand("<wave>");
    // Each result must be the untouched line or one of the two whole replacements, never a mix of
    // both.
    EXPECT_TRUE(out == "<wave>" || out == "waves" || out == "waves back") << out;
  }
  dialog.join();
}

TEST_F(MacroExpanderTest, ComposerUsesTheExpander) {
  ComposeContext context;
  // Wraps list_ and sources_ into the composer's expandMacros hook. With kComposeExpandMacros set,
  // ComposeOutgoingLine runs it, and <hello> gives the same greeting as in the table rows.
  context.expandMacros = MacrosForComposer(list_, sources_);
  auto line = ComposeOutgoingLine("<hello>", LineKind::Speak, kComposeExpandMacros, context);
  ASSERT_TRUE(line);
  EXPECT_EQ(Visible(*line), "^[2mHello^[x2m buddy_b.");
}

}  // namespace
