// The webcam commands and the values the program starts the webcam programs with.
#include "session/webcam_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "protocol/chat_session.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"

namespace {

// Records each start as a line, in order, and answers with succeed. Tests can therefore check
// which program started for which user, and make every start fail.
class RecordingStarter final : public WebcamStarter {
 public:
  bool StartViewer(std::string_view target) override {
    started.push_back("viewer " + std::string(target));
    return succeed;
  }
  bool StartUploader() override {
    started.push_back("uploader");
    return succeed;
  }
  std::vector<std::string> started;
  bool succeed = true;
};

TEST(WebcamCommands, SeeAndShowStartTheirPrograms) {
  CommandTable table;
  RecordingStarter starter;
  RegisterWebcamCommands(table, starter);
  struct Case {
    const char* line;
    const char* selected;
    const char* started;  // nullptr: nothing started
    CommandVerdict::Kind kind;
  } cases[] = {
      {"/see Al", "", "viewer Al", CommandVerdict::Kind::Done},
      {"/SEE Al  and more", "Bo", "viewer Al", CommandVerdict::Kind::Done},  // the named user before the selection
      {"/see", "Bo", "viewer Bo", CommandVerdict::Kind::Done},
      {"/see   ", "", "viewer ", CommandVerdict::Kind::Done},
      {"/show", "Bo", "uploader", CommandVerdict::Kind::Done},
      {"/show now", "", "uploader", CommandVerdict::Kind::Done},
      {"/noshow", "", nullptr, CommandVerdict::Kind::Kept},
      {"/nosee Al", "", nullptr, CommandVerdict::Kind::Kept},
  };
  for (const auto& c : cases) {
    // Cleared so each case sees only the starts of its own line.
    starter.started.clear();
    // Cases show that the command word ignores case and that a named user wins over the selection.
    // Only the first word after /see is taken, and a blank argument with no selection still starts
    // a viewer with an empty name. /noshow and /nosee are kept, not handled.
    const CommandVerdict verdict = table.Interpret({c.line, LineSource::Typed, {}, c.selected});
    EXPECT_EQ(verdict.kind, c.kind) << c.line;
    EXPECT_EQ(starter.started, c.started ? std::vector<std::string>{c.started} : std::vector<std::string>{})
        << c.line;
  }
  starter.succeed = false;  // a program that could not be started keeps the line
  EXPECT_EQ(table.Interpret({"/see Al", LineSource::Typed, {}, ""}).kind, CommandVerdict::Kind::Kept);
  EXPECT_EQ(table.Interpret({"/show", LineSource::Typed, {}, ""}).kind, CommandVerdict::Kind::Kept);
  // Registering the same commands into the same table a second time throws.
  EXPECT_THROW(RegisterWebcamCommands(table, starter), std::logic_error);
}

class WebcamProgramsTest : public AppTest {
 protected:
  // Each Enter expects one room change. The fourth RoomDetails field becomes the room's webcam
  // token.
  void Enter(std::string_view room, std::string webcam) {
    ProgramChatSession().expectedRoomChanges = 1;
    ASSERT_TRUE(room_.Enter(room, RoomDetails{"1600043", "7", "", std::move(webcam), "title"}).accepted);
  }

  ChatSession session_;
  // Members initialize in declaration order: room_ needs session_, and programs_ needs window_ and
  // room_.
  RoomState room_{session_};
  int window_ = 0;
  WebcamPrograms programs_{&window_, room_};
};

TEST_F(WebcamProgramsTest, TheViewerGetsTheSessionsValues) {
  SetChatName("me");
  App().options.AllowAdult = 1;
  Enter("Linux:1::1600326591", "camtoken");
  // AllowAdult 1 gives e="22", and the room name loses its "::" suffix.
  EXPECT_EQ(ViewerArguments(programs_.ViewerFor("Al")), R"(e="22" g="Al" r="Linux:1" t="camtoken" u="me")");
  App().options.AllowAdult = 0;
  Enter("Linux:2", "0");  // "0" is no token: no user name either
  EXPECT_EQ(ViewerArguments(programs_.ViewerFor("Al")), R"(e="15" g="Al" r="Linux:2" t="" u="")");
}

TEST_F(WebcamProgramsTest, TheUploaderGetsTheSessionsValues) {
  SetChatName("me");
  SetLoginCookie("Y=v=1; T=z=2");
  App().roomServer = "127.0.0.1:8123";
  Enter("Linux:1", "camtoken");
  const UploaderRequest request = programs_.UploaderRequestNow();
  EXPECT_EQ(request.window, &window_);
  EXPECT_EQ(request.host, (ServiceHost{"127.0.0.1", 8123}));
  EXPECT_EQ(request.cookie, "Y=v=1; T=z=2");
  EXPECT_EQ(request.chatName, "me");
  EXPECT_EQ(request.roomToken, "camtoken");
}

TEST_F(WebcamProgramsTest, TheUploaderWaitsForARoom) {
  ScriptedAnswers answers;
  // With no room entered, the uploader asks the one question, starts nothing and stays available.
  EXPECT_FALSE(programs_.StartUploader());
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_EQ(answers.Questions()[0].text, kUploaderNeedsRoom);
  EXPECT_TRUE(programs_.UploaderAvailable());
}

}  // namespace
