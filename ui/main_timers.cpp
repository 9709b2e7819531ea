#include "ui/main_timers.h"

unsigned PingPeriodMs(int pingMinutes) {
  if (pingMinutes <= 0) return 0;
  constexpr int kMaxMinutes = 0x7FFFFFFF / 60000;
  return static_cast<unsigned>(pingMinutes > kMaxMinutes ? kMaxMinutes : pingMinutes) * 60000u;
}

PingTick PingTickAction(int pingMinutes, bool hasChatSocket) {
  PingTick tick;
  if (pingMinutes == 0) {
    tick.stopTimer = true;
    return tick;
  }
  tick.sendPing = hasChatSocket;
  return tick;
}
