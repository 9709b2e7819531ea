/*
 * Works out the timer periods from the settings and turns a wanted timer state into a start, stop
 * or keep step.
 */
#include "extras/away_timers.h"

#include "core/minute_period.h"

AwayPeriods AwayPeriodsFor(int autoAwayMinutes, int resendAwayMinutes, bool connected) {
  AwayPeriods periods;
  if (!connected) return periods;
  periods.autoAwayMs = MinutePeriodMs(autoAwayMinutes);
  // The resend depends on the automatic away: AutoAway 0 with ResendAway 5 gives no resend.
  if (periods.autoAwayMs != 0) periods.resendMs = MinutePeriodMs(resendAwayMinutes);
  return periods;
}

TimerStep AppliedTimer::Follow(const AwayTimerRun& wanted) {
  TimerStep step = TimerStep::Keep;
  if (wanted.run) {
    if (!applied_.run || wanted.starts != applied_.starts || wanted.periodMs != applied_.periodMs)
      step = TimerStep::Start;
  } else if (applied_.run) {
    step = TimerStep::Stop;
  }
  applied_ = wanted;
  return step;
}
