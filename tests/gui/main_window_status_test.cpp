// The real main window's status ticker, fed by a thread that the close does
// not wait for, while the window is made and destroyed again and again: the
// thread never reaches the state of a window that has gone, and each new
// window shows the texts.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/status_line.h"
#include "protocol/protocol_notices.h"
#include "tests/gui/main_window_fixture.h"
#include "ui/win32/resource.h"

namespace {

std::string MarqueeText(HWND window) {
  char text[256] = {};
  GetDlgItemTextA(window, IDC_MARQUEE, text, sizeof text);
  return text;
}

TEST_F(MainWindowTest, StatusTextsFromAThreadReachEachNewWindowAndNoneThatHasGone) {
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    while (!stop.load()) ShowStatus("Loaded 4096 ignores, kept 4000 from http://lists.example/lame.txt");
  });
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(PumpUntil([&] { return MarqueeText(window_).find("Loaded 4096") == 0; }));
    CloseAndWait();
  }
  stop = true;
  flood.join();
}

// What the network and protocol layers report from a worker reaches the
// window the program made: the line, the status text, and the question,
// which the window's own thread asks while the worker waits for the answer.
TEST_F(MainWindowTest, NoticesFromAWorkerReachTheWindowAndItsThreadAsksTheirQuestion) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ScriptedAnswers answers({platform::Answer::Yes});
  std::atomic<int> confirmed{-1};
  std::thread worker([&] {
    Notify(window_, ProtocolNotice{.kind = ProtocolNotice::Kind::AlreadyLoggingIn});
    NotifyProgress({NetProgress::Kind::FindingHost, "chat.example.net"});
    confirmed = Confirm(window_, {ProtocolQuestion::Kind::TryOtherChatServers, {}}) ? 1 : 0;
  });
  EXPECT_TRUE(PumpUntil([&] { return confirmed.load() >= 0; }));
  worker.join();
  EXPECT_EQ(confirmed.load(), 1);
  EXPECT_EQ(answers.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(DisplayShows("*** Already Logging in, please wait..."));
  EXPECT_TRUE(PumpUntil([&] { return MarqueeText(window_) == "Finding Host chat.example.net"; }));
}

}  // namespace
