/*
 * Maps PingMinutes to the ping timer's period and decides what each tick does.
 */
#include "ui/main_timers.h"

#include "core/minute_period.h"

unsigned PingPeriodMs(int pingMinutes) { return MinutePeriodMs(pingMinutes); }

PingTick PingTickAction(int pingMinutes, bool hasChatSocket) {
  PingTick tick;
  // 0 minutes stops the timer; otherwise the ping goes out only with a chat socket.
  if (pingMinutes == 0) {
    tick.stopTimer = true;
    return tick;
  }
  tick.sendPing = hasChatSocket;
  return tick;
}
