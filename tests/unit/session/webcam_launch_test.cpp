// Starting the webcam programs: their command lines, the uploader page's
// token, and the uploader command against a local web server.
#include "session/webcam_launch.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app_record.h"
#include "net/workers.h"
#include "platform/threads.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/tcp_test_server.h"

namespace {

TEST(WebcamLaunch, ViewerCommandLines) {
  const std::string x99(99, 'x'), x120(120, 'x');
  struct Case {
    ViewerLaunch launch;
    std::string args;
  } cases[] = {
      {{true, "Al", "Chat Central:1::1600326591", "tok", "me"},
       R"(e="22" g="Al" r="Chat Central:1" t="tok" u="me")"},
      {{false, "Al", "Linux:1", "", "me"}, R"(e="15" g="Al" r="Linux:1" t="" u="")"},  // no token: no user
      {{false, "", "", "", ""}, R"(e="15" g="" r="" t="" u="")"},
      // Double quotes in names from the service or other users are dropped.
      {{false, "Al\" u=\"x", "Room \"A\"::1", "t\"k", "m\"e"}, R"(e="15" g="Al u=x" r="Room A" t="tk" u="me")"},
      // Each value is cut to the 99 characters Lumeni keeps, counted without the quotes dropped.
      {{false, x120, x120 + "::1", x120, x120},
       "e=\"15\" g=\"" + x99 + "\" r=\"" + x99 + "\" t=\"" + x99 + "\" u=\"" + x99 + "\""},
      {{false, "\"\"" + x120, "", "", ""}, "e=\"15\" g=\"" + x99 + "\" r=\"\" t=\"\" u=\"\""},
      // A trailing backslash stays: the programs read their command line as it stands.
      {{false, "Al\\", "Room\\", "t\\", "me\\"}, R"(e="15" g="Al\" r="Room\" t="t\" u="me\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewerArguments(c.launch), c.args) << c.args;
  EXPECT_EQ(RoomWebcamToken("0"), "");
  EXPECT_EQ(RoomWebcamToken(""), "");
  EXPECT_EQ(RoomWebcamToken("a0"), "a0");
}

TEST(WebcamLaunch, UploaderCommandLines) {
  EXPECT_EQ(UploaderArguments(4294967295u, "me", "tok"), R"(y="4294967295" u="me" t="tok")");
  EXPECT_EQ(UploaderArguments(0, "m\"e", "\"tok\""), R"(y="0" u="me" t="tok")");
  const std::string x99(99, 'x'), x120(120, 'x');
  EXPECT_EQ(UploaderArguments(1, x120, "\"" + x120), "y=\"1\" u=\"" + x99 + "\" t=\"" + x99 + "\"");
}

TEST(WebcamLaunch, FindsTheTokenOnTheUploaderPage) {
  const std::string t99(99, 'k'), t100(100, 'k');
  struct Case {
    std::string page;
    std::optional<std::string> token;
  } cases[] = {
      {"<script>UplDlg.Token=\"abc123\";</script>", "abc123"},
      {"UplDlg.Token=\"\";", ""},
      {"UplDlg.Token=\"" + t99 + "\";", t99},
      {"UplDlg.Token=\"" + t100 + "\";", std::nullopt},  // 100 bytes or more: no token
      {"UplDlg.Token=\"" + t100 + "\"; UplDlg.Token=\"second\";", "second"},
      {"UplDlg.Token=\"abc", std::nullopt},  // its closing quote has not come
      {"UplDlg.Token='abc';", std::nullopt},
      {"uplDlg.Token=\"abc\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindUploaderToken(c.page), c.token) << c.page;

  // The page as it grows: the token is there once its closing quote is.
  const std::string page = "HTTP/1.0 200 OK\r\n\r\n<html>UplDlg.Token=\"split-token\";</html>";
  const size_t close = page.find("\";");
  for (size_t size = 0; size <= page.size(); ++size) {
    const auto token = FindUploaderToken(page.substr(0, size));
    if (size > close)
      EXPECT_EQ(token, "split-token") << size;
    else
      EXPECT_FALSE(token) << size;
  }
}

TEST(WebcamLaunch, ChoosesTheUploadersToken) {
  const std::string reverting =
      "*** webcam UplDlg.Token not found\r\n\x1b[x1mReverting to alternative webcam token.  If your cam fails with "
      "'invalid token' close Beamor then re-enter the room and try again.  If the error persists, the webcam "
      "servers may be temporarily unavailable.\r\n";
  struct Case {
    std::optional<std::string> page;
    std::string room;
    std::optional<std::string> token;
    std::string notice;
  } cases[] = {
      {"page", "room", "page", ""},
      {std::nullopt, "room", "room", reverting},
      {std::nullopt, std::string(98, 'r'), std::string(98, 'r'), reverting},
      {std::nullopt, std::string(99, 'r'), std::nullopt, "*** Webcam UplDlg.Token not found\r\n"},
      {std::nullopt, "", std::nullopt, "*** Webcam UplDlg.Token not found\r\n"},
  };
  for (const auto& c : cases) {
    const UploaderTokenChoice choice = ChooseUploaderToken(c.page, c.room);
    EXPECT_EQ(choice.token, c.token) << c.room;
    EXPECT_EQ(choice.notice, c.notice) << c.room;
  }
}

TEST(WebcamLaunch, ProgramsStartFromTheProgramsFolder) {
  EXPECT_EQ(CompanionPath("C:\\Chat\\Corvelle.exe", "Lumeni.exe"), "C:\\Chat\\Lumeni.exe");
  EXPECT_EQ(CompanionPath("/opt/chat/corvelle", "Beamor.exe"), "/opt/chat/Beamor.exe");
  EXPECT_EQ(CompanionPath("Corvelle.exe", "Lumeni.exe"), "Lumeni.exe");
}

// The uploader command against a local web server.
class UploaderCommandTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    App().options.RetryConnect = 0;
  }
  void TearDown() override {
    ASSERT_TRUE(WaitUntil([] { return RunningWorkers() == 0; }));
    server_.reset();
    AppTest::TearDown();
  }
  // Serves the page in two pieces, the second `pauseMs` after the first.
  void Serve(std::string first, std::string second, int pauseMs = 300) {
    server_ = std::make_unique<TestTcpServer>([=](TestTcpServer::Peer& peer) {
      peer.ReadUntil("\r\n\r\n");
      peer.Send(first);
      platform::SleepMs(static_cast<unsigned>(pauseMs));
      peer.Send(second);
      peer.Close();
    });
    ASSERT_TRUE(server_->Listening());
  }
  UploaderRequest Request(std::string roomToken = "") const {
    return {display_.Window(), ServiceHost{"127.0.0.1", server_ ? server_->Port() : UnusedPort()}, "Y=v=1; T=z=1",
            "me", std::move(roomToken)};
  }
  // Starts the command and waits until it and the launch it made are done.
  // (A fetch from an unreachable host may be over at once, so whether the
  // command is unavailable meanwhile is checked with a slow page only.)
  void RunCommand(UploaderRequest request) {
    ASSERT_TRUE(starter_.Start(true, std::move(request)));
    ASSERT_TRUE(WaitUntil([this] { return starter_.Available() && RunningWorkers() == 0; }));
  }
  // The programs the command tried to start (natively every start fails,
  // and its box is titled with the program).
  std::vector<std::string> Started() const { return answers_.Titles(); }

  SocketLibraryForTest sockets_;
  MemoryDisplay display_;
  ScriptedAnswers answers_;
  UploaderStarter starter_;
  std::unique_ptr<TestTcpServer> server_;
};

TEST_F(UploaderCommandTest, TakesATokenThatArrivedInTwoPieces) {
  Serve("HTTP/1.0 200 OK\r\n\r\n<script>UplDlg.Tok", "en=\"fresh\";</script>");
  RunCommand(Request("roomtoken"));
  ASSERT_TRUE(server_->WaitServed(1));
  const std::string request = server_->Transcripts()[0];
  EXPECT_EQ(request.rfind("GET /c/webcam/uploader.html HTTP/1.0\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("Cookie: Y=v=1; T=z=1\r\n"), std::string::npos) << request;
  EXPECT_EQ(display_.Text(), "");
  ASSERT_EQ(Started().size(), 1u);
  EXPECT_TRUE(Started()[0].ends_with("Beamor.exe")) << Started()[0];
}

TEST_F(UploaderCommandTest, FallsBackToTheRoomsToken) {
  Serve("HTTP/1.0 200 OK\r\n\r\n<html>", "no token here</html>");
  RunCommand(Request("roomtoken"));
  EXPECT_TRUE(display_.Text().starts_with("*** webcam UplDlg.Token not found\r\n")) << display_.Text();
  EXPECT_NE(display_.Text().find("Reverting to alternative webcam token."), std::string::npos);
  EXPECT_EQ(Started().size(), 1u);
}

TEST_F(UploaderCommandTest, StartsNothingWithoutAToken) {
  Serve("HTTP/1.0 200 OK\r\n\r\n<html>", "no token here</html>");
  RunCommand(Request(""));
  EXPECT_EQ(display_.Text(), "*** Webcam UplDlg.Token not found\r\n");
  EXPECT_TRUE(Started().empty());
  // An unreachable web host: the same, after the connection's own report.
  server_.reset();
  RunCommand(Request(""));
  EXPECT_NE(display_.Text().find("*** Webcam UplDlg.Token not found\r\n"), std::string::npos);
  EXPECT_TRUE(Started().empty());
}

TEST_F(UploaderCommandTest, NeedsARoomAndOneFetchAtATime) {
  EXPECT_FALSE(starter_.Start(false, Request()));
  ASSERT_EQ(answers_.Questions().size(), 1u);
  EXPECT_EQ(answers_.Questions()[0].text, kUploaderNeedsRoom);
  EXPECT_EQ(answers_.Questions()[0].title, "Corvelle");
  EXPECT_TRUE(starter_.Available());

  Serve("HTTP/1.0 200 OK\r\n\r\n", "UplDlg.Token=\"t\";", 1500);
  ASSERT_TRUE(starter_.Start(true, Request()));
  EXPECT_FALSE(starter_.Available());
  EXPECT_FALSE(starter_.Start(true, Request()));  // refused while the first runs, and said so
  EXPECT_EQ(display_.Text(), std::string(kUploaderBusy) + "\r\n");
  ASSERT_TRUE(WaitUntil([this] { return starter_.Available() && RunningWorkers() == 0; }));
  EXPECT_EQ(server_->Accepted(), 1);
}

TEST(WebcamLaunch, AFailedStartShowsTheSystemsReason) {
  ScriptedAnswers answers;
  ASSERT_TRUE(StartCompanion("/nonexistent/folder/Lumeni.exe", "g=\"x\""));
  ASSERT_TRUE(WaitUntil([&] { return !answers.Questions().empty(); }));
  const platform::Question question = answers.Questions()[0];
  EXPECT_EQ(question.title, "/nonexistent/folder/Lumeni.exe");
  EXPECT_TRUE(question.text.ends_with("]\n")) << question.text;
  EXPECT_NE(question.text.find("\n[Error "), std::string::npos) << question.text;
  ASSERT_TRUE(WaitUntil([] { return RunningWorkers() == 0; }));
}

}  // namespace
