#pragma once
// When a display inserts, trims and repaints. Lines wait in the display's
// queue and go in together on the tick timer (or when much has gathered), so a
// flood costs one insertion per tick rather than one per line. Painting stays
// off while lines arrive; the display paints at most about 30 times a second
// and less often when a repaint is slow (it never takes more than about a fifth
// of the time); on the first tick without new lines it paints at once. A
// repaint and an insertion are never one message, so a key waits for at most
// one of them.
//
// The window shell implements PacedControl over its control and hands each of
// its messages to one call here.
#include <cstdint>
#include <vector>

#include "core/display.h"
#include "ui/display_queue.h"

// The control a display paces. The DisplayOwner calls come from any thread;
// the others only from the control's own thread.
class PacedControl : public DisplayOwner {
 public:
  // Turns painting off until the next Repaint.
  virtual void HoldPainting() = 0;
  // Starts the tick timer (every kTickMs); false when it could not be set.
  virtual bool StartTicks() = 0;
  virtual void StopTicks() = 0;
  // Inserts `runs` at the end and removes the first `removeLines` chat lines
  // (all of them when fewer are known), keeping the user's selection, and the
  // place in the text unless the display follows the end.
  virtual void Apply(const std::vector<DisplayRun>& runs, int removeLines) = 0;
  // Scrolls to the end when the display follows it, turns painting back on
  // when `resumePainting`, and paints now; returns what it cost in ms.
  virtual double Repaint(bool resumePainting) = 0;
  // Whether keys or clicks wait in the thread's message queue.
  virtual bool InputWaiting() = 0;
};

class DisplayPacing {
 public:
  static constexpr unsigned kTickMs = 20;
  // While lines keep arriving the display repaints once this period has
  // passed: four times what the last repaint cost, within these bounds.
  static constexpr unsigned kFloodMinMs = 33, kFloodMaxMs = 250;
  // Trimming on the display's own ticks and requests goes a piece at a time
  // (removing a hundred lines takes Wine's control 20-70 ms), never in the
  // same message as a repaint, and keeps up with a flood: no more than
  // kMaxTrimBacklog chat lines wait to go. An explicit flush (before the
  // content is read, FlushDisplay) trims all that is due at once.
  static constexpr int kTrimPiece = 25, kMaxTrimBacklog = 50;

  // `rich`: a rich edit control, which takes pictures and inserts a line
  // written on its own thread on the tick like any other; a plain edit
  // control inserts such a line at once.
  DisplayPacing(PacedControl& control, bool rich) : control_(control), queue_(control), rich_(rich) {}

  // ---- Any thread ----
  // A line joins the queue whole. On the control's thread a line that finds
  // the display idle (or the queue full) goes in at once; another thread
  // wakes the control's thread once per batch and waits for the insertion
  // only when the queue is full. Dropped once the control is gone.
  void Write(const DisplayLine& line);
  int LineCount() const { return queue_.LineCount(); }
  void BeginBatch() { queue_.BeginBatch(); }
  void EndBatch() { queue_.EndBatch(); }
  bool Attached() { return queue_.Attached(); }

  // ---- The control's thread ----
  // The tick timer. Each tick does one of: repaint during a flood (once the
  // flood period has passed), insert what arrived with a piece of the
  // trimming, or, once the stream went quiet (nothing arrived since the last
  // tick, by whatever path), repaint at once and then finish the trimming
  // piece by piece. The ticks stop when nothing is left to do.
  void OnTick();
  // A writer's wake-up: a line that finds the display idle goes in at once;
  // while lines keep coming they wait for the tick.
  void OnWake();
  // A blocked writer's request: the queue goes in now unless the user is
  // typing or clicking, in which case the input comes first and the next tick
  // (or the writer's next request) inserts. A flood's repaint comes due here
  // too (the ticks' timer waits while posted messages keep coming): it is this
  // message's work, and the insertion is asked for again behind what queued
  // meanwhile.
  void OnDrainRequest();

  // How much of the due trimming a flush does.
  enum class Trim { All, Piece, None };
  // Inserts what is queued and trims as asked; false when it changed nothing.
  bool Flush(Trim trim = Trim::All);
  // Flushes and repaints.
  void Paint(Trim trim = Trim::All) {
    Flush(trim);
    Repaint();
  }
  void Repaint();
  // The control changed (or is to catch up): painting off, ticks on.
  void MarkChanged();
  // The display was emptied: nothing queued, counted or due to be trimmed.
  void Reset();
  // The control is gone.
  void Detach();

  // The period between repaints while lines keep arriving.
  unsigned FloodPeriodMs() const;
  // The chat lines in the control that trimming has yet to remove.
  int TrimBacklog() const { return trimBacklog_; }

 private:
  bool PaintDue() const;

  PacedControl& control_;
  DisplayQueue queue_;
  const bool rich_;
  bool dirty_ = false;              // changed since the last repaint
  bool insertedSinceTick_ = false;  // lines went in since the last tick
  int trimBacklog_ = 0;
  bool paintingHeld_ = false;
  bool ticking_ = false;
  uint32_t lastPaint_ = 0;          // platform::TickMs() of the last repaint
  double paintMs_ = 0;              // what the last repaints cost
};
