/*
 * Keeps an activity light lit for at least minLitMs_. Change(true) lights it and cancels any
 * pending dim. Change(false) dims it at once, or returns a timer for the remaining time that
 * TimerDue then ends.
 */
#include "ui/activity_indicator.h"

ActivityIndicator::Step ActivityIndicator::Change(bool started, uint64_t nowMs) {
  Step step;
  if (started) {
    step.stopTimer = dimPending_;
    dimPending_ = false;
    if (!lit_) {
      lit_ = true;
      litAt_ = nowMs;
      step.show = true;
      step.lit = true;
    }
    return step;
  }
  if (!lit_ || dimPending_) return step;
  // A clock reading earlier than litAt_ counts as no time passed.
  const uint64_t elapsed = nowMs >= litAt_ ? nowMs - litAt_ : 0;
  if (elapsed >= minLitMs_) {
    lit_ = false;
    step.show = true;
    return step;
  }
  dimPending_ = true;
  step.timerMs = static_cast<unsigned>(minLitMs_ - elapsed);
  return step;
}

ActivityIndicator::Step ActivityIndicator::TimerDue() {
  Step step;
  step.stopTimer = true;
  if (dimPending_) {
    dimPending_ = false;
    lit_ = false;
    step.show = true;
  }
  return step;
}
