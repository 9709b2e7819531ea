// The commands the program registers, run through the route the program's
// graph owns (the window's side recorded): what each says, what it saves in
// the settings file at once, what it sends and what it asks of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "platform/files.h"
#include "session/chat_commands.h"
#include "session/command_replies.h"
#include "session/message_of_the_day.h"
#include "session/program_line_route.h"
#include "session/program_start_commands.h"
#include "session/textfile_command.h"
#include "tests/unit/session/session_fixture.h"

namespace {

// The fixture plays every window-side role the line route needs. It records each call as a string
// in `log_` and keeps the input history in `history_`, newest first. Tests compare these logs with
// the expected calls.
class ProgramCommandsTest : public SessionTest,
                            LineSettingsSource,
                            ChatLineSender,
                            InputHistory,
                            LineFeedback,
                            CommandWindow,
                            AwayHook {
 protected:
  // Every test starts with a route that has no window commands; tests that need them call Attach
  // again.
  void SetUp() override {
    SessionTest::SetUp();
    SetChatName("Tester");
    Attach([](CommandTable&) {});
  }
  // The route with the window's side recorded and `registerMore` for the
  // window's own commands.
  void Attach(std::function<void(CommandTable&)> registerMore) {
    // The same object is passed for all six window-side roles; the extra commands come last.
    graph().AttachLineRoute({*this, *this, *this, *this, *this, *this, std::move(registerMore)});
  }

  LineOutcome Route(std::string_view text) {
    // Every test line is routed as typed input, so it goes through history and command parsing
    // like a user's line.
    return graph().LineRoute()->Route({text, LineSource::Typed, {}, ""});
  }
  bool Shows(const std::string& text) const { return display_.Text().find(text) != std::string::npos; }
  // -12345 marks a key that was never written to the [Options] section.
  static int32_t Saved(const char* key) { return ReadIniInt("Options", key, -12345); }

  // LineSettingsSource
  LineSettings Current() override { return {0, 0, false, true, graph().modes.anonymous.load(), 1252}; }
  // ChatLineSender
  bool Connected() override { return true; }
  // kKinds is indexed by the LineKind value, so Speak, Think and Emote must keep the values 0, 1
  // and 2 in that order.
  bool SendRoomLine(LineKind kind, std::string_view text) override {
    static const char* const kKinds[] = {"speak", "think", "emote"};
    log_.push_back(std::string(kKinds[static_cast<int>(kind)]) + " " + std::string(text));
    return true;
  }
  bool SendAwayMessage(std::string_view text) override {
    log_.push_back("away " + std::string(text));
    return true;
  }
  void SendFailed() override { log_.push_back("send failed"); }
  void ShowUnsent(LineKind, std::string_view text) override { log_.push_back("unsent " + std::string(text)); }
  // InputHistory
  std::string Newest() override { return history_.empty() ? std::string() : history_.front(); }
  // New lines go to the front, which is why the expected history later reads newest first.
  void Add(std::string_view line) override { history_.insert(history_.begin(), std::string(line)); }
  // LineFeedback
  void SystemLine(std::string_view text) override { log_.push_back("system " + std::string(text)); }
  void ShowGivenLine(std::string_view text) override { log_.push_back("shown " + std::string(text)); }
  void Refused() override { log_.push_back("beep"); }
  // CommandWindow
  void Apply(WindowSetting setting) override { log_.push_back("apply " + std::to_string(static_cast<int>(setting))); }
  void ShowWhy() override { log_.push_back("why"); }
  void ClearDisplay() override { log_.push_back("clear"); }
  void PutOnInputLine(std::string_view text) override { log_.push_back("input " + std::string(text)); }
  void Close(bool hard) override { log_.push_back(hard ? "close hard" : "close"); }
  // AwayHook: the user is available and stays so.
  bool WayMode() override { return false; }
  void ChatTextGoingOut() override {}

  std::vector<std::string> log_;
  std::vector<std::string> history_;
};

// Builds the log entry that Apply writes for a setting, so expectations use the enum rather than
// its number.
std::string Applied(WindowSetting setting) { return "apply " + std::to_string(static_cast<int>(setting)); }

// Settings commands: the value in force, the value in the file at once, the
// window told, the message, and whether the line was taken.
TEST_F(ProgramCommandsTest, SettingCommandsSaveAtOnceAndSayWhatTheyDid) {
  // Rows run in order on shared state: "/style" toggles 0 then 255, and the value failing commands
  // leave behind is whatever the row before saved.
  const int32_t kMax = 2147483647;
  const struct {
    const char* line;
    const char* key;  // nullptr: nothing saved
    int32_t saved;
    const char* shown;
    const char* logged;  // what the window was asked, nullptr for nothing
    LineOutcome outcome;
  } rows[] = {
      {"/history 0", "History", 0, "*** history: OFF (use /history to turn it on again)", "apply 0",
       LineOutcome::Taken},
      {"/history", "History", 1, "*** history: ON (use /nohistory to turn it off)", "apply 0", LineOutcome::Taken},
      {"/nohistory 1", "History", 0, "history: OFF", "apply 0", LineOutcome::Taken},
      {"/top 7", "TopMost", 1, "top: ON", "apply 1", LineOutcome::Taken},
      {"/reverse", "Reverse", 1, "reverse: ON", nullptr, LineOutcome::Taken},
      {"/oldstyle", "OldStyle", 1, "oldstyle: ON", nullptr, LineOutcome::Taken},
      {"/full 0", "FullScreen", 0, "full: OFF", "apply 2", LineOutcome::Taken},
      {"/norichtext", "RichText", 0, "richtext: OFF", nullptr, LineOutcome::Taken},
      {"/style", "Style", 0, "style: OFF", nullptr, LineOutcome::Taken},
      {"/style", "Style", 255, "style: ON", nullptr, LineOutcome::Taken},
      {"/depth 12", "Depth", 8, "*** Depth is: 8", nullptr, LineOutcome::Taken},
      {"/depth 99999999999999999999", "Depth", 8, "*** Depth is: 8", nullptr, LineOutcome::Taken},
      {"/depth 3", "Depth", 3, "*** Depth is: 3", nullptr, LineOutcome::Taken},
      {"/delay 99999999999", "Delay", kMax, "*** Multiline Delay is set to 2147483647 milliseconds.", nullptr,
       LineOutcome::Taken},
      {"/delay", "Delay", kMax, "usage: /delay milliseconds", nullptr, LineOutcome::Kept},
      {"/linespace 40", "LineSpace", 16, "*** LineSpace is: 16", "apply 4", LineOutcome::Taken},
      {"/zoom 128", "Zoom", 128, "*** Zoom is: 128/64", "apply 8", LineOutcome::Taken},
      {"/zoom 99999", "Zoom", 4096, "*** Zoom is: 4096/64", "apply 8", LineOutcome::Taken},
      {"/zoom 1", "Zoom", 2, "*** Zoom is: 2/64", "apply 8", LineOutcome::Taken},
      {"/zoom", "Zoom", 64, "*** Zoom is: 64/64", "apply 8", LineOutcome::Taken},
      {"/zoom 80", "Zoom", 80, "*** Zoom is: 80/64", "apply 8", LineOutcome::Taken},
      {"/nozoom 90", "Zoom", 64, "*** Zoom is: 64/64", "apply 8", LineOutcome::Taken},
      {"/zoom big", "Zoom", 64, "usage: /zoom [2..4096]", nullptr, LineOutcome::Kept},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    log_.clear();
    display_.Clear();
    EXPECT_EQ(Route(row.line), row.outcome);
    if (row.key) {
      EXPECT_EQ(Saved(row.key), row.saved);
    }
    EXPECT_TRUE(Shows(row.shown)) << display_.Text();
    EXPECT_EQ(log_, row.logged ? std::vector<std::string>{row.logged} : std::vector<std::string>{});
  }
  // The last accepted depth is the one in force, not only the one in the file.
  EXPECT_EQ(App().options.Depth.load(), 3);
}

// /wrap switches the scheme's TextWrap, in force for the display and saved
// in the scheme's own section at once.
TEST_F(ProgramCommandsTest, WrapSwitchesTheSchemesTextWrap) {
  const struct {
    const char* line;
    int wrap;
  } rows[] = {{"/wrap", 0}, {"/wrap", 1}, {"/nowrap", 0}, {"/wrap 7", 1}, {"/wrap 0", 0}};
  // The first bare "/wrap" gives 0, so a bare "/wrap" toggles from the starting value. "/wrap 7"
  // switches on, and each change is saved under "Font0".
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    log_.clear();
    display_.Clear();
    EXPECT_EQ(Route(row.line), LineOutcome::Taken);
    EXPECT_EQ(CurrentStyles()->textWrap, row.wrap);
    EXPECT_EQ(ReadIniInt("Font0", "TextWrap", -1), row.wrap);
    EXPECT_EQ(log_, std::vector<std::string>{Applied(WindowSetting::TextWrap)});
    EXPECT_TRUE(Shows(row.wrap ? "*** wrap: ON" : "*** wrap: OFF")) << display_.Text();
  }
}

TEST_F(ProgramCommandsTest, TextSettingsKeepTheirLimitsAndRefuseWhatTheyDoNotTake) {
  const struct {
    std::string line;
    const char* key;
    std::string saved;  // the [Options] text afterwards
    const char* shown;
    LineOutcome outcome;
  } rows[] = {
      {"/automotd hello there", "MotdKey", "hello there", "*** Message Of The Day triggers on word 'hello there'.",
       LineOutcome::Taken},
      {"/automotd " + std::string(70, 'w'), "MotdKey", std::string(64, 'w'), "triggers on word", LineOutcome::Taken},
      {"/noautomotd", "MotdKey", "", "*** Message Of The Day disabled.", LineOutcome::Taken},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    display_.Clear();
    EXPECT_EQ(Route(row.line), row.outcome);
    EXPECT_EQ(ReadIniString("Options", row.key, "?"), row.saved);
    EXPECT_TRUE(Shows(row.shown)) << display_.Text();
  }
  // None of these text settings change the user agent.
  EXPECT_EQ(App().userAgent.str(), "Mozilla/4.0 [en] (Corvelle)");
}

TEST_F(ProgramCommandsTest, ModesSwitchAndSay) {
  EXPECT_EQ(Route("/quiet"), LineOutcome::Taken);
  EXPECT_TRUE(graph().modes.quiet.load());
  EXPECT_EQ(Route("/raw 1"), LineOutcome::Taken);
  EXPECT_TRUE(graph().modes.raw.load());
  EXPECT_EQ(log_, std::vector<std::string>{Applied(WindowSetting::RawMode)});
  EXPECT_TRUE(Shows("*** raw: ON"));
  EXPECT_EQ(Route("/noraw"), LineOutcome::Taken);
  EXPECT_FALSE(graph().modes.raw.load());

  // Anonymous mode makes a slash line plain chat text, so "/ver" is spoken instead of run.
  EXPECT_EQ(Route("/anon"), LineOutcome::Taken);
  EXPECT_TRUE(graph().modes.anonymous.load());
  EXPECT_TRUE(Shows("Anonymous: ON (reset at chat end)"));
  log_.clear();
  EXPECT_EQ(Route("/ver"), LineOutcome::Taken) << "anonymous mode: a / line is chat text";
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0], "speak /ver");
}

// Commands that send, show or place text: the kind sent, macros expanded or
// not, and what the window and the display get.
TEST_F(ProgramCommandsTest, TextCommandsSendShowAndPlaceTheirText) {
  const struct {
    const char* line;
    std::vector<std::string> logged;
    const char* shown;  // in the display, "" for nothing in particular
    LineOutcome outcome;
  } rows[] = {
      {"/say %NAME% <b>", {"speak %NAME% <b>"}, "", LineOutcome::Taken},
      {"/nosay HeLLo", {"speak hello"}, "", LineOutcome::Taken},
      {"/say", {}, "usage: /say text", LineOutcome::Kept},
      {"/think %NAME%", {"think \x1B[*mTester\x1B[%m"}, "", LineOutcome::Taken},
      {"/nothink hi", {"emote hi"}, "", LineOutcome::Taken},
      {"/emote waves", {"emote waves"}, "", LineOutcome::Taken},
      {"/noemote hmm", {"think \x1B[*mhmm\x1B[%m"}, "", LineOutcome::Taken},
      {"/echo I am %NAME%", {"input I am Tester"}, "", LineOutcome::Kept},
      {"/emit only %NAME% sees this", {}, "only Tester sees this", LineOutcome::Taken},
      {"/version", {}, "*** Corvelle Build 226 ***", LineOutcome::Taken},
      {"/ver", {}, "*** Corvelle Build 226 ***", LineOutcome::Taken},
      {"/cls", {"clear"}, "", LineOutcome::Taken},
      {"/quit", {"close"}, "", LineOutcome::Taken},
      {"/exit Hard", {"close"}, "", LineOutcome::Taken},
      {"/quit hard", {"close hard"}, "", LineOutcome::Taken},
      {"/why", {"why"}, "", LineOutcome::Taken},
      {"//hello", {"speak /hello"}, "", LineOutcome::Taken},
      {"/help", {"system *** /help is not available yet"}, "", LineOutcome::Kept},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    log_.clear();
    display_.Clear();
    EXPECT_EQ(Route(row.line), row.outcome);
    EXPECT_EQ(log_, row.logged);
    EXPECT_TRUE(Shows(row.shown)) << display_.Text();
  }
}

TEST(CommandReplies, MessagesNumbersAndSwitches) {
  // The message is bold up to the state, and the hint names the form that undoes it.
  EXPECT_EQ(OnOffMessage("quiet", true), "\033[1m*** quiet: ON \033[x1m(use /noquiet to turn it off)");
  EXPECT_EQ(OnOffMessage("quiet", false), "\033[1m*** quiet: OFF \033[x1m(use /quiet to turn it on again)");
  const struct {
    const char* text;
    int32_t value;
  } numbers[] = {{"", 0},       {"12", 12},   {"12abc", 12},  {"abc", 0},
                 {"-2", -2},    {"+7", 7},    {"007", 7},     {"2147483647", 2147483647},
                 {"2147483648", 2147483647},  {"99999999999999999999999", 2147483647},
                 {"-2147483648", -2147483647 - 1}, {"-99999999999999", -2147483647 - 1}, {" 5", 5}};
  for (const auto& row : numbers) EXPECT_EQ(DecimalArgument(row.text).value_or(0), row.value) << row.text;

  const RoutedLine line{"", LineSource::Typed, {}, ""};
  const struct {
    bool on;
    std::optional<std::string_view> argument;
    bool current;
    bool expected;
  } switches[] = {{true, std::nullopt, false, true}, {true, std::nullopt, true, false}, {true, "0", true, false},
                  {true, "5", false, true},          {false, std::nullopt, true, false}, {false, "1", true, false},
                  {true, "x", true, false}};
  for (const auto& row : switches)
    EXPECT_EQ(SwitchState(CommandCall{"/x", row.on, row.argument, line}, row.current), row.expected);
}

TEST(ProgramStartCommands, TheProgramAndItsArgumentsAreSplit) {
  const struct {
    const char* text;
    ProgramLine expected;
  } rows[] = {
      {"notepad.exe a b", {"notepad.exe", "a b"}},
      {"notepad.exe", {"notepad.exe", ""}},
      {"\"C:\\Program Files\\x.exe\"  -v  ", {"C:\\Program Files\\x.exe", "-v  "}},
      {"\"C:\\unclosed name", {"C:\\unclosed name", ""}},
      {"\"\" args", {"", "args"}},
  };
  for (const auto& row : rows) EXPECT_EQ(SplitProgramLine(row.text), row.expected) << row.text;
}

// cmd starts its program on a worker: the window's thread goes on at once,
// and a program that cannot start is reported from the worker.
TEST_F(ProgramCommandsTest, CmdStartsOnAWorkerAndReportsAFailure) {
  EXPECT_EQ(Route("/cmd"), LineOutcome::Kept);
  EXPECT_TRUE(Shows("usage: /cmd command args"));
  EXPECT_EQ(Route("/cmd \"/no/such/program here\" -x"), LineOutcome::Taken);
  // The failure is reported from the worker, so the test polls the display for up to 500 × 10 ms.
  for (int i = 0; i < 500 && !Shows("*** Could not start /no/such/program here"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Shows("*** Could not start /no/such/program here")) << display_.Text();
}

// "motd.txt" beside the program (the test's own program here), removed again
// when the test ends.
struct MotdFileBesideProgram {
  std::string path;
  MotdFileBesideProgram() {
    const std::string program = platform::ProgramFilePath();
    // With no separator in the path, find_last_of gives npos and npos + 1 wraps to 0, leaving just
    // the file name.
    path = program.substr(0, program.find_last_of("\\/") + 1) + kMotdFileName;
    // Any earlier file is removed first, so the test starts without one.
    platform::RemoveFile(path);
  }
  ~MotdFileBesideProgram() { platform::RemoveFile(path); }
};

// /motd sends the file's lines in turn as SPEAK text with macros expanded,
// through the typed line's route; without a file it says so and keeps the
// line. A room line of someone else holding the word makes the graph ask the
// window (kMotdMessage), which sends the next line the same way: never for
// the user's own lines or in quiet mode, and once a minute at most.
TEST_F(ProgramCommandsTest, MessageOfTheDayByCommandAndByTrigger) {
  platform::TestClock clock{100000, 1765541040};
  // SetTestClock is handed a local clock, so the reset at the end must run before `clock` goes out
  // of scope.
  platform::SetTestClock(&clock);
  MotdFileBesideProgram file;
  EXPECT_EQ(Route("/motd"), LineOutcome::Kept);
  EXPECT_TRUE(Shows(kNoMotdText)) << display_.Text();
  EXPECT_TRUE(log_.empty());

  // The blank and space-only lines are skipped and a lone "\r" ends a line, giving three lines.
  // The fourth "/motd" comes back to the first.
  ASSERT_TRUE(platform::WriteFileAtomic(file.path, "first by %NAME%\r\n\r\n   \nsecond\rthird\n"));
  for (const char* expected : {"speak first by Tester", "speak second", "speak third", "speak first by Tester"}) {
    log_.clear();
    EXPECT_EQ(Route("/motd"), LineOutcome::Taken);
    EXPECT_EQ(log_, std::vector<std::string>{expected});
  }

  // What the window does on each kMotdMessage posted to it; the number of them.
  size_t seen = 0;
  // Acts as the window: it counts kMotdMessage posts to the display window since the last call and
  // sends one message of the day through the route for each new one. It returns how many it
  // handled.
  auto deliver = [this, &seen] {
    size_t posted = 0;
    for (const TestRecorder::Post& post : recorder_.Posts())
      posted += post.window == display_.Window() && post.message == kMotdMessage;
    for (size_t i = seen; i < posted; ++i)
      graph().LineRoute()->SendMessageOfTheDay({"", LineSource::Automatic, {}, ""});
    const size_t delivered = posted - seen;
    seen = posted;
    return delivered;
  };
  // The trigger is matched regardless of case ("LiNux" against "LINUX" inside bold tags). The
  // rotation left off after the first line, so the first trigger sends "second".
  Route("/automotd LiNux");
  history_.clear();
  const struct {
    const char* user;
    const char* text;
    bool ownLine;
    uint32_t laterMs;  // the clock moves on this much first
    const char* command;  // typed first, nullptr for none
    const char* sent;     // the message sent, nullptr for none
  } rows[] = {
      {"Tester", "my linux box", true, 0, nullptr, nullptr},             // the own line's echo
      {"Tester", "my linux box", false, 0, nullptr, nullptr},            // the own name from the server
      {"sunny", "no such word here", false, 0, nullptr, nullptr},
      {"sunny", "I run <b>LINUX</b> at home", false, 0, nullptr, "speak second"},
      {"bob", "linux again", false, 30000, nullptr, nullptr},           // within the minute
      {"bob", "linux, still", false, 29000, nullptr, nullptr},
      {"bob", "linux now", false, 2000, "/quiet 1", nullptr},           // quiet mode
      {"bob", "Linux then", false, 0, "/quiet 0", "speak third"},
      {"bob", "linux more", false, 61000, "/noautomotd", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    clock.tickMs += row.laterMs;
    if (row.command) Route(row.command);
    log_.clear();
    client().RoomText(From(kCategoryText), RoomTextEvent{row.user, "Linux:1", row.text, "", row.ownLine});
    EXPECT_EQ(deliver(), row.sent ? 1u : 0u);
    EXPECT_EQ(log_, row.sent ? std::vector<std::string>{row.sent} : std::vector<std::string>{});
  }
  // Only lines that went through Route as typed input are recorded. "/automotd LiNux" was cleared
  // just after it was routed.
  EXPECT_EQ(history_, (std::vector<std::string>{"/noautomotd", "/quiet 0", "/quiet 1"}))
      << "only the typed lines: a message the program sends by itself is not the user's history";
  platform::SetTestClock(nullptr);
}

// The file's lines: blank ones left out, each cut at the outgoing line's
// limit, and of a file beyond 64 KB only the whole lines within them.
TEST_F(ProgramCommandsTest, MessagesOfTheDayAreTheFilesLinesWithinTheirLimits) {
  const struct {
    std::string text;
    bool whole;
    std::vector<std::string> lines;
  } rows[] = {
      {"", true, {}},
      {" \t\r\n\n", true, {}},
      {"a\r\nb\rc\n\nd", true, {"a", "b", "c", "d"}},
      {"a\nunfinished", false, {"a"}},
      {std::string(600, 'x') + "\ny", true, {std::string(511, 'x'), "y"}},
  };
  // With `whole` false, the trailing line without a newline is left out. The 600-character line is
  // cut to the 511 limit.
  for (const auto& row : rows) EXPECT_EQ(MotdLines(row.text, 511, row.whole), row.lines) << row.text;

  MessagesOfTheDay motd(dir_.Path());
  EXPECT_EQ(motd.Next(), std::nullopt);
  std::string big;
  while (big.size() < kMotdFileLimit - 10) big += "line " + std::to_string(big.size()) + std::string(400, '.') + "\n";
  big += "cut at the limit, never sent\n";
  dir_.Write(kMotdFileName, big);
  // The file is written after `motd` is built and is still found, so the file is read when Next is
  // called.
  EXPECT_EQ(motd.Next(), "line 0" + std::string(400, '.'));
  std::string last;
  for (int i = 0; i < 1000; ++i) {
    std::optional<std::string> line = motd.Next();
    ASSERT_TRUE(line);
    // The loop stops once the rotation returns to the first line; it is capped at 1000 calls.
    // `last` must then be an ordinary line, never the one past the limit.
    if (line->rfind("line 0.", 0) == 0) break;  // round again
    last = *line;
  }
  EXPECT_EQ(last.rfind("line ", 0), 0u) << last;
}

TEST_F(ProgramCommandsTest, CompletionOffersCommandsAndTheirNoForms) {
  const std::vector<std::string> names = graph().LineRoute()->Commands().CompletionNames();
  auto offered = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  // A "no" form is offered only for commands that have one: "noping" and "nohistory" are offered,
  // but not "noecho", "noanon" or "nover".
  for (const char* name : {"ping", "noping", "history", "nohistory", "echo", "ver", "version", "zoom"})
    EXPECT_TRUE(offered(name)) << name;
  for (const char* name : {"", "no", "noecho", "noanon", "nover"}) EXPECT_FALSE(offered(name)) << name;
}

// /textfile as the program registers it: the first piece at once on the
// paste timer, the next on each tick through the route as the tool bar's
// mode, a file's "/" line sent as text, and /notextfile stopping it.
TEST_F(ProgramCommandsTest, TextFileSendsItsPiecesOnThePasteTimer) {
  ChatCommandWindow window;
  auto record = [this](const char* what) { return [this, what] { log_.push_back(what); }; };
  window.openIgnoreDialog = record("ignore dialog");
  window.openReplaceDialog = [this](std::string_view) { log_.push_back("replace dialog"); };
  window.openBuddyWindow = record("buddy window");
  window.openBlender = record("blender");
  window.showUserList = [this](bool) { log_.push_back("user list"); };
  window.askForRoom = record("room question");
  window.startChat = record("chat started");
  window.setPingTimer = [this](unsigned) { log_.push_back("ping timer"); };
  window.setKnockTimer = [this](unsigned) { log_.push_back("knock timer"); };
  window.setPasteTimer = [this](unsigned ms) { log_.push_back("paste timer " + std::to_string(ms)); };
  window.saveTranscript = [](const std::string&) { return true; };
  window.viewTranscript = [](const std::string&) {};
  window.closeTranscriptViewer = [] { return false; };
  // Attaching again replaces the route with one that also holds the registered chat commands,
  // wired to the recording window.
  Attach([&](CommandTable& table) { RegisterChatCommands(table, graph(), window); });
  ASSERT_TRUE(platform::WriteFileAtomic(BesideSettings("poem.txt"), "roses\r\n/quit hard\r\n"));
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "a line of the long poem that needs two pieces\n";
  ASSERT_TRUE(platform::WriteFileAtomic(BesideSettings("long.txt"), longText));

  EXPECT_EQ(Route("/textfile"), LineOutcome::Kept);
  EXPECT_TRUE(Shows("usage: /textfile filename"));
  EXPECT_EQ(Route("/textfile missing.txt"), LineOutcome::Kept);
  EXPECT_TRUE(Shows("*** Cannot read '" + BesideSettings("missing.txt") + "'"));
  // Four times kPasteFileLimit is refused before anything is sent, and the message gives the limit
  // as 256 KB.
  ASSERT_TRUE(platform::WriteFileAtomic(BesideSettings("huge.txt"), std::string(4 * kPasteFileLimit, 'h')));
  EXPECT_EQ(Route("/textfile huge.txt"), LineOutcome::Kept);
  EXPECT_TRUE(Shows("*** '" + BesideSettings("huge.txt") + "' is too long to send: more than 256 KB"));
  EXPECT_EQ(Route("/notextfile poem.txt"), LineOutcome::Kept);
  EXPECT_TRUE(Shows("*** The '/notextfile' cmd does not accept 'poem.txt' as an argument."));

  log_.clear();
  EXPECT_EQ(Route("/textfile poem.txt"), LineOutcome::Taken);
  EXPECT_TRUE(Shows("*** Sending '" + BesideSettings("poem.txt") + "' in 1 pieces"));
  EXPECT_FALSE(graph().PasteTick()) << "the only piece ends the paste";
  // The one piece begins with the file name and its line range and a blank line. The file's "/quit
  // hard" line is sent as text, not run.
  EXPECT_EQ(log_, (std::vector<std::string>{"paste timer 1", "speak poem.txt (lines 1 to 2)\n\nroses\n/quit hard"}));

  log_.clear();
  EXPECT_EQ(Route("/textfile long.txt"), LineOutcome::Taken);
  // Only one file can be sent at a time; the second request is refused while the first is still
  // under way.
  EXPECT_EQ(Route("/textfile poem.txt"), LineOutcome::Kept);
  EXPECT_TRUE(Shows("*** A text is being sent already (use /notextfile to stop it)"));
  EXPECT_TRUE(graph().PasteTick()) << "more pieces wait";
  EXPECT_EQ(Route("/notextfile"), LineOutcome::Taken);
  EXPECT_TRUE(Shows("*** The text file is stopped."));
  EXPECT_FALSE(graph().PasteTick());
  // Only one piece of long.txt is logged before "/notextfile" stops it, which also sets the paste
  // timer to 0.
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0], "paste timer 1");
  EXPECT_EQ(log_[1].rfind("speak long.txt (lines 1 to ", 0), 0u) << log_[1];
  EXPECT_EQ(log_[2], "paste timer 0");
  // A period of 0 is raised to the minimum; larger periods pass through unchanged.
  EXPECT_EQ(PastePeriodMs(0), kPasteMinimumPeriodMs);
  EXPECT_EQ(PastePeriodMs(10000), 10000u);
}

}  // namespace
