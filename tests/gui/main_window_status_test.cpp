// The real main window's status ticker, fed by a thread that the close does
// not wait for, while the window is made and destroyed again and again: the
// thread never reaches the state of a window that has gone, and each new
// window shows the texts.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/status_line.h"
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

}  // namespace
