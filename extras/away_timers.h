#pragma once
// The two timers of the away status, as the main window runs them: the
// automatic away (timer 4) and the resending of an away status (timer 5).
// The away status says which run now (AwayTimerPlan); the window follows the
// plan one timer at a time (AppliedTimer) and needs no rule of its own.

// Whether one timer runs, with which period, and how often it was started:
// a new start restarts the countdown even when the timer already runs (each
// return to "available" begins a new wait for the automatic away).
struct AwayTimerRun {
  bool run = false;
  unsigned periodMs = 0;
  unsigned starts = 0;
  bool operator==(const AwayTimerRun&) const = default;
};

struct AwayTimerPlan {
  AwayTimerRun autoAway;  // timer 4: its tick sets the automatic away
  AwayTimerRun resend;    // timer 5: its tick sends the status again
  bool operator==(const AwayTimerPlan&) const = default;
};

// The periods while connected: [Options] AutoAway x 60000 ms for the
// automatic away; [Options] ResendAway x 60000 ms for the resend, but only
// while AutoAway is not 0 as well. 0: the timer does not run. A huge setting
// is held to the longest period a timer takes.
struct AwayPeriods {
  unsigned autoAwayMs = 0;
  unsigned resendMs = 0;
};
AwayPeriods AwayPeriodsFor(int autoAwayMinutes, int resendAwayMinutes, bool connected);

enum class TimerStep { Keep, Start, Stop };

// What the window last did with one timer. Follow tells what to do so that
// the timer runs as `wanted` says: Start (set it with wanted.periodMs, also
// to restart it), Stop, or Keep as it is.
class AppliedTimer {
 public:
  TimerStep Follow(const AwayTimerRun& wanted);

 private:
  AwayTimerRun applied_;
};
