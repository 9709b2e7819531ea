/*
 * Paces insertion, trimming and repainting through dirty_, ticking_, paintingHeld_ and
 * trimBacklog_. Writers feed the queue, and the control's thread works it off from its tick, wake
 * and drain messages. MarkChanged holds painting and starts the ticks; Repaint releases the hold,
 * and OnTick stops the ticks once nothing is dirty, pending or left to trim.
 */
#include "ui/display_pacing.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"

void DisplayPacing::Write(const DisplayLine& line) {
  bool own = control_.IsOwnThread();
  DisplayQueue::Added added = queue_.Add(line, rich_, !own);
  if (!added.queued) return;
  if (own) {
    // idle is read before MarkChanged starts the ticks.
    bool idle = !ticking_;
    MarkChanged();
    if (!rich_ || added.full || idle) Flush(Trim::Piece);
  } else if (added.full) {
    queue_.WaitForRoom();
  } else if (added.wake) {
    queue_.PostWake();
  }
}

void DisplayPacing::OnTick() {
  // std::exchange clears the flag for the next tick whichever branch runs.
  bool arrived = std::exchange(insertedSinceTick_, false) || queue_.Pending();
  if (arrived && PaintDue())
    Repaint();
  else if (arrived || !dirty_)
    Flush(Trim::Piece);
  else
    Paint(Trim::None);
  if (!dirty_ && !arrived && trimBacklog_ == 0 && !queue_.Pending()) {
    control_.StopTicks();
    ticking_ = false;
  }
}

void DisplayPacing::OnWake() {
  bool idle = !ticking_;
  MarkChanged();
  if (idle) Flush(Trim::Piece);
}

void DisplayPacing::OnDrainRequest() {
  queue_.DrainTaken();
  if (control_.InputWaiting()) {
    MarkChanged();
  } else if (PaintDue()) {
    Repaint();
    queue_.AskForDrain();
  } else {
    Flush(Trim::Piece);
  }
}

bool DisplayPacing::Flush(Trim trim) {
  if (!queue_.Attached()) return false;
  DisplayQueue::Batch batch = queue_.Take();
  trimBacklog_ += batch.removeLines;
  // A piece trims at least kTrimPiece and more once the backlog exceeds kMaxTrimBacklog, never
  // more than the backlog: 80 removes min(80, max(25, 30)) = 30, and 10 removes 10.
  int remove = trim == Trim::All     ? trimBacklog_
               : trim == Trim::Piece ? std::min(trimBacklog_, std::max(kTrimPiece, trimBacklog_ - kMaxTrimBacklog))
                                     : 0;
  if (batch.runs.empty() && remove == 0) return false;
  MarkChanged();  // painting off before the control changes
  if (!batch.runs.empty()) insertedSinceTick_ = true;
  control_.Apply(batch.runs, remove);
  trimBacklog_ -= remove;
  queue_.Drained();  // only now, so the writers refill while this thread serves its queue
  return true;
}

void DisplayPacing::Repaint() {
  dirty_ = false;
  double cost = control_.Repaint(std::exchange(paintingHeld_, false));
  lastPaint_ = platform::TickMs();
  // The cost estimate halves on each repaint unless the new cost is larger, so a slow repaint
  // lengthens the flood period at once and its effect then fades.
  paintMs_ = std::max(paintMs_ * 0.5, cost);
}

void DisplayPacing::MarkChanged() {
  dirty_ = true;
  if (!paintingHeld_) {
    control_.HoldPainting();
    paintingHeld_ = true;
  }
  if (!ticking_) ticking_ = control_.StartTicks();
}

void DisplayPacing::Reset() {
  queue_.Clear();
  trimBacklog_ = 0;
}

void DisplayPacing::Detach() {
  control_.StopTicks();
  ticking_ = false;
  queue_.Detach();
}

unsigned DisplayPacing::FloodPeriodMs() const {
  return std::clamp(static_cast<unsigned>(paintMs_ * 4), kFloodMinMs, kFloodMaxMs);
}

bool DisplayPacing::PaintDue() const { return dirty_ && platform::TickMs() - lastPaint_ >= FloodPeriodMs(); }
