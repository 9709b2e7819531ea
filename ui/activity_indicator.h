#pragma once
// The receive and send indicators of the main window (the pictures on the
// "PgUp" and "PgDn" buttons): an indicator that was lit stays lit at least a
// minimum time (20 ms receive, 50 ms send), the rest being waited out on a
// timer, so a burst of short calls shows as activity instead of flicker.
#include <cstdint>

inline constexpr unsigned kReceiveMinLitMs = 20;
inline constexpr unsigned kSendMinLitMs = 50;

class ActivityIndicator {
 public:
  explicit ActivityIndicator(unsigned minLitMs) : minLitMs_(minLitMs) {}

  struct Step {
    bool show = false;      // show `lit` now
    bool lit = false;
    unsigned timerMs = 0;   // non-zero: start the indicator's timer for this long
    bool stopTimer = false;
  };
  // The activity message: `started` 1 lights, 0 dims (perhaps later).
  Step Change(bool started, uint64_t nowMs);
  // The indicator's timer: applies the pending dim.
  Step TimerDue();
  bool Lit() const { return lit_; }

 private:
  unsigned minLitMs_;
  bool lit_ = false;
  bool dimPending_ = false;
  uint64_t litAt_ = 0;
};
