// The user-interface thread rereads and rewrites settings (a dialog, a command)
// while the chat session thread and workers read them. Under ThreadSanitizer
// (build/tsan) a field that is neither atomic nor locked fails these tests.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/app_record.h"
#include "core/calibration.h"
#include "core/load_options.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "tests/support/app_fixture.h"

namespace {

using RecordThreads = AppTest;

TEST_F(RecordThreads, SessionThreadReadsWhileTheUserInterfaceRereadsTheSettings) {
  WriteIni(
      "[Options]\r\nPort=0x13BA\r\nRetryConnect=0x2\r\nNameBeep=me,%NAME%\r\nMotdKey=motd\r\n"
      "[Debug]\r\nFlags=0x21\r\n[Proxy]\r\nProxSockHost=socks.example.net\r\n");
  std::atomic<bool> done{false};
  std::atomic<int> rounds{0};
  // The session thread: protocol choice, retries, debug bits, option texts and
  // the proxy record, read the way the handlers and workers read them.
  // Every value read must be the old or the new one, never a torn mix.
  std::thread session([&] {
    while (!done.load()) {
      const AppRecord& app = App();
      int32_t port = app.options.Port;
      EXPECT_TRUE(port == 8001 || port == 5050) << port;
      int32_t retries = app.options.RetryConnect;
      EXPECT_TRUE(retries == 0 || retries == 2) << retries;
      int32_t flags = app.debugFlags;
      EXPECT_EQ(flags & ~0x21, 0) << flags;
      std::string beep = app.nameBeep.str();
      EXPECT_TRUE(beep == "%NAME%" || beep == "me,%NAME%") << beep;
      std::string motd = app.motdKey.str();
      EXPECT_TRUE(motd.empty() || motd == "motd") << motd;
      std::string host = ProxySnapshot().sockHost.str();
      EXPECT_TRUE(host.empty() || host == "socks.example.net") << host;
      EXPECT_LE(reinterpret_cast<uintptr_t>(app.mainWindow.load()), 20u);
      ++rounds;
    }
  });
  // The user-interface thread: the options dialog rewrote the file and the
  // settings are read again; a menu toggles a switch.
  for (int i = 0; i < 20; ++i) {
    LoadOptions(true);
    App().debugFlags ^= 1;
    App().options.Zoom = 64 + i;
    App().mainWindow = reinterpret_cast<platform::Window>(static_cast<uintptr_t>(i + 1));
  }
  while (rounds.load() < 20) std::this_thread::yield();
  done = true;
  session.join();
  EXPECT_EQ(App().options.Port, 5050);
  EXPECT_EQ(App().nameBeep.str(), "me,%NAME%");
}

// Start-up reads the stored tick rate while a worker already stamps times.
TEST_F(RecordThreads, TicksAreReadWhileStartUpCalibrates) {
  const uint64_t rate = 3000000000ull;
  MainIni().WriteBinary("Options", "Calibrated", &rate, sizeof rate);
  const uint64_t before = TicksPerSecond();
  std::atomic<bool> done{false};
  std::thread worker([&] {
    while (!done.load()) {
      uint64_t seen = TicksPerSecond();
      EXPECT_TRUE(seen == before || seen == rate) << seen;
      ReadTicks();
    }
  });
  for (int i = 0; i < 50; ++i) {
    WriteIniInt("Options", "useHPC", i & 1);
    EXPECT_EQ(CalibrateTicks(), rate);
  }
  done = true;
  worker.join();
}

}  // namespace
