// The macro variables the program's graph answers from what it keeps: the
// rooms, the Chat ID, the ignore count, the selected user, the ignored users
// in the room, the "%ASK%" box, the local address behind the address
// question, and the host patterns of [Options] ResolveIP with the name lookup.
#include <gtest/gtest.h>

#include <string>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "net/http_presence.h"
#include "net/local_address.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/tcp_test_server.h"
#include "tests/unit/session/session_fixture.h"

namespace {

class RoomMacroSourcesTest : public SessionTest {
 protected:
  // Expands `text` as a typed line is expanded.
  std::string Expand(std::string text) {
    if (!graph().Macros()(text, 512)) return "(failed)";
    return text;
  }

  SocketLibraryForTest sockets_;  // name lookups need the socket library on Windows
};

TEST_F(RoomMacroSourcesTest, VariablesFromWhatTheProgramKeeps) {
  SetChatName("me_self");
  SetCurrentRoom("Chat Central:1");
  App().options.IpAddr = 0x2A1E140A;  // 10.20.30.42, first octet lowest
  UpdateLocalAddress();
  WriteIniString("Options", "ResolveIP", "at (localhost)!,[(10.1.1.1)]");
  const struct {
    const char* in;
    std::deque<platform::Answer> answers;
    const char* out;
  } rows[] = {
      {"<me> in %ROOM%", {}, "me_self in Chat Central:1"},
      {"%ICNT% ignored, %WHOM%", {}, "0 ignored, "},  // no follow target in the program
      {"my address %HOST%", {platform::Answer::Yes}, "my address 10.20.30.42"},
      {"my address %HOST%", {platform::Answer::No}, "my address (ipaddress is off)"},
      {"%HTTP% %WEBCAM%", {}, "(server is off) (webcam is off)"},
      // Host patterns: the name is looked up, a dotted address taken as it is.
      {"look at localhost! and [10.1.1.1]", {}, "look at 127.0.0.1! and [10.1.1.1]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in);
    ScriptedAnswers answers(row.answers);
    EXPECT_EQ(Expand(row.in), row.out);
  }
  // The web server on: its address, with the port unless it is 80.
  SetHttpPresence({true, false, 1, 8080});
  EXPECT_EQ(Expand("%HTTP% %WEBCAM%"), "http://10.20.30.42:8080/ http://10.20.30.42:8080/mywebcam.html");
  SetHttpPresence({true, false, 1, 80});
  EXPECT_EQ(Expand("%HTTP%"), "http://10.20.30.42/");
  SetHttpPresence({});
  EXPECT_EQ(Expand("%HTTP%"), "(server is off)");
}

TEST_F(RoomMacroSourcesTest, AHostThatDoesNotResolveIsSaidSo) {
  EXPECT_EQ(graph().macroSources.ResolveHost("192.168.7.9"), "192.168.7.9");
  EXPECT_EQ(graph().macroSources.ResolveHost("localhost"), "127.0.0.1");
  EXPECT_FALSE(graph().macroSources.ResolveHost("name with blanks"));
}

// The user list's selection, the room's ignored users and the question box
// reach the macros: "<hello>" greets the selected user, "%LCNT%" and
// "%LUSR%" count and name the ignored users in the room, "<?>" and
// "<special1>" ask (and fail when the box is cancelled).
TEST_F(RoomMacroSourcesTest, SelectionIgnoredUsersAndQuestionsReachTheMacros) {
  SetChatName("me_self");
  EXPECT_EQ(Expand("<hello>"), "\x1B[2mHello\x1B[x2m everyone.");
  graph().SelectUser("bob");
  EXPECT_EQ(Expand("<hello>"), "\x1B[2mHello\x1B[x2m bob.");
  graph().SelectUser("");
  EXPECT_EQ(Expand("%USER%"), "everyone");

  EXPECT_EQ(Expand("%LCNT% %LUSR%"), "0 you");
  graph().filters.IgnoreUser("troll", 1, kIgnoreQuiet);
  graph().filters.IgnoreUser("pest", 1, kIgnoreQuiet);
  model().users.EnterRoom({{"amy"}, {"troll"}, {"pest"}});
  EXPECT_EQ(Expand("%LCNT% %LUSR%"), "2 pest and troll");

  surface_.questions.AnswerText("how are you");
  graph().SelectUser("bob");
  EXPECT_EQ(Expand("<special1>"), "bob how are you");
  surface_.questions.AnswerText(std::nullopt);
  EXPECT_EQ(Expand("<?>"), "(failed)");
  const auto asked = surface_.questions.Questions();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].title, "Question");
}

}  // namespace
