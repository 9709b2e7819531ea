/*
 * Keeps the away status, a change counter and the wanted state of the two timers under one mutex,
 * and calls the surroundings only outside it. Set and Send are the only places the status changes;
 * the timer fields are only recorded here, and the window reads them through Timers() after each
 * Changed() call. The change counter lets a send overtaken by a newer Set leave the newer state
 * alone.
 */
#include "extras/away_status.h"

AwayStatus::AwayStatus(AwaySurroundings& surroundings, bool awayWhenMinimized)
    : surroundings_(surroundings), awayWhenMinimized_(awayWhenMinimized) {}

int AwayStatus::Status() const {
  std::lock_guard<std::mutex> hold(lock_);
  return status_;
}

void AwayStatus::Start(TimerState& timer, unsigned periodMs) {
  // A period of 0 means the timer is off; starts grows on every start so that a timer already
  // running with the same period is still restarted.
  timer.on = periodMs != 0;
  timer.periodMs = periodMs;
  ++timer.starts;
}

AwayTimerRun AwayStatus::RunOf(const TimerState& timer) { return {timer.on, timer.periodMs, timer.starts}; }

AwayPeriods AwayStatus::PeriodsFor(const AwayMinutes& minutes) const {
  return AwayPeriodsFor(minutes.autoAway, minutes.resendAway, connected_);
}

void AwayStatus::Set(int status, AwaySend send) {
  status = ClampAwayStatus(status);
  // In anonymous mode a non-zero status returns here, before the lock, so it neither changes
  // status_ nor counts as a change.
  if (status != kAwayAvailable && surroundings_.Anonymous()) return;
  // Read before the lock is taken, since the surroundings are never called under it.
  const AwayMinutes minutes = surroundings_.Minutes();
  bool changed = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    changed = status != status_;
    status_ = status;
    // Counted even when the value stays the same, so a send already under way for that value sees
    // a mismatch and leaves the timers to this call.
    ++changes_;
    if (status == kAwayAvailable) {
      resend_.on = false;
      // Only a return to 0 touches the timers here; a non-zero status starts the resend only once
      // Send succeeds, and while disconnected the period is 0 so the timer stays off.
      Start(autoAway_, PeriodsFor(minutes).autoAwayMs);
    }
  }
  surroundings_.Changed();
  if (send == AwaySend::Always || (send == AwaySend::IfChanged && changed)) Send();
}

bool AwayStatus::Send() {
  int status = kAwayAvailable;
  unsigned change = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    status = status_;
    change = changes_;
  }
  if (status != kAwayAvailable && surroundings_.Anonymous()) return false;
  const std::string text =
      AwayStatusText(status, status == kAwayCustomMessage ? surroundings_.AwayMessage() : std::string());
  std::string expanded = text;
  // The text is reset to the unexpanded one whenever expansion reports failure.
  if (!surroundings_.ExpandMacros(expanded, kAwayTextCapacity)) expanded = text;
  const bool sent = surroundings_.SendAway(std::to_string(status), expanded);
  const AwayMinutes minutes = surroundings_.Minutes();
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The status changed while this one was on its way: the newer one's own
    // send decides.
    if (change != changes_) return sent;
    // A failed send drops the status to 0 without sending it and stops both timers, so nothing
    // retries until the next Set or connection.
    if (!sent) {
      status_ = kAwayAvailable;
      ++changes_;
      autoAway_.on = false;
      resend_.on = false;
    } else if (status != kAwayAvailable) {
      autoAway_.on = false;
      Start(resend_, PeriodsFor(minutes).resendMs);
    } else {
      resend_.on = false;
      Start(autoAway_, PeriodsFor(minutes).autoAwayMs);
    }
  }
  surroundings_.Changed();
  return sent;
}

void AwayStatus::ChatTextGoingOut() { Set(kAwayAvailable, AwaySend::IfChanged); }
void AwayStatus::RoomEntered() { Set(kAwayAvailable, AwaySend::Never); }
void AwayStatus::StartUp() { Set(kAwayAvailable, AwaySend::IfChanged); }

void AwayStatus::ConnectionStarted() {
  const AwayMinutes minutes = surroundings_.Minutes();
  {
    std::lock_guard<std::mutex> hold(lock_);
    connected_ = true;
    // A non-zero status keeps its timers off until it is next sent or reset; returning here skips
    // Changed() because Timers() gives the same plan.
    if (status_ != kAwayAvailable) return;
    Start(autoAway_, PeriodsFor(minutes).autoAwayMs);
  }
  surroundings_.Changed();
}

void AwayStatus::ConnectionEnded() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    connected_ = false;
    autoAway_.on = false;
    resend_.on = false;
  }
  surroundings_.Changed();
}

void AwayStatus::AutoAwayTick() { Set(kAwayAutomatic, AwaySend::IfChanged); }
void AwayStatus::ResendTick() { Send(); }

AwayTimerPlan AwayStatus::Timers() const {
  std::lock_guard<std::mutex> hold(lock_);
  return {RunOf(autoAway_), RunOf(resend_)};
}

bool AwayStatus::AwayWhenMinimized() const {
  std::lock_guard<std::mutex> hold(lock_);
  return awayWhenMinimized_;
}

void AwayStatus::SetAwayWhenMinimized(bool on, bool store) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    awayWhenMinimized_ = on;
  }
  if (store) surroundings_.StoreAwayWhenMinimized(on);
  surroundings_.Changed();
}

void AwayStatus::ToggleAwayWhenMinimized(bool store) { SetAwayWhenMinimized(!AwayWhenMinimized(), store); }

void AwayStatus::Minimized() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Only an available status becomes Busy, so a status the user chose is never replaced, and the
    // flag records that this call set it.
    if (!awayWhenMinimized_ || status_ != kAwayAvailable) return;
    busyByMinimize_ = true;
  }
  Set(kAwayBusy, AwaySend::IfChanged);
}

void AwayStatus::Restored() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Cleared under the lock, so a second restore does nothing.
    if (!busyByMinimize_) return;
    busyByMinimize_ = false;
  }
  Set(kAwayAvailable, AwaySend::IfChanged);
}
