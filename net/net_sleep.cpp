/*
 * Passes each retry pause to the test sleeper when the hook's Fire reports that it ran; otherwise
 * sleeps for real.
 */
#include "net/net_sleep.h"

#include "platform/hook.h"
#include "platform/threads.h"

namespace {
Hook<void(unsigned)> g_sleeper;
}

void SetNetSleeperForTests(std::function<void(unsigned)> sleeper) { g_sleeper.Set(std::move(sleeper)); }

void NetSleep(unsigned milliseconds) {
  if (!g_sleeper.Fire(milliseconds)) platform::SleepMs(milliseconds);
}
