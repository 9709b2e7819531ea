/*
 * Sleeps through the platform call unless a test hook is installed, in which case the hook
 * receives the duration instead.
 */
#include "platform/hook.h"
#include "platform/threads.h"

namespace platform {

void SleepNative(unsigned milliseconds);

namespace {
Hook<void(unsigned)> g_sleepHook;
}

void SetSleepHook(std::function<void(unsigned)> hook) { g_sleepHook.Set(std::move(hook)); }

void SleepMs(unsigned milliseconds) {
  if (!g_sleepHook.Fire(milliseconds)) SleepNative(milliseconds);
}

}  // namespace platform
