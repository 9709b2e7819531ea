/*
 * Writers call Add under the mutex, which runs the line through the keeper, appends its runs and
 * byte count, and tells the caller whether it must post a wake-up. The owner calls Take to swap
 * everything out and reset the counters. A writer that finds the queue full calls WaitForRoom,
 * which posts a drain request through AskForDrain and blocks on drained_ until Drained, Clear or
 * Detach signals it. wakePosted_ and drainPosted_ are only set while clear, so at most one message
 * of each kind is in flight; a failed post clears its flag so a later caller can try again.
 */
#include "ui/display_queue.h"

#include <algorithm>
#include <utility>

DisplayQueue::Added DisplayQueue::Add(const DisplayLine& line, bool keepPictures, bool otherThread) {
  Added added;
  std::lock_guard<std::mutex> hold(lock_);
  // Once detached, the line is dropped and queued stays false.
  if (!attached_) return added;
  added.queued = true;
  LineKeeper::Plan plan = keeper_.Prepare(line);
  // lineCount_ is atomic, so LineCount reads it without taking the lock.
  lineCount_ = keeper_.Count();
  for (DisplayRun& run : plan.runs) {
    // A picture run is skipped without keepPictures and adds nothing to bytes_.
    if (run.picture >= 0 && !keepPictures) continue;
    // Zero bytes are removed before counting, so bytes_ counts only the text that is inserted.
    run.text.erase(std::remove(run.text.begin(), run.text.end(), '\0'), run.text.end());
    bytes_ += run.text.size();
    runs_.push_back(std::move(run));
  }
  removeLines_ += plan.removeFirst;
  added.full = bytes_ >= kMaxBytes;
  // Setting wakePosted_ under the lock makes this writer the only one told to post until Take or a
  // failed post clears it.
  if (otherThread && !wakePosted_ && batchDepth_ == 0 && !added.full) added.wake = wakePosted_ = true;
  return added;
}

DisplayQueue::Batch DisplayQueue::Take() {
  Batch batch;
  std::lock_guard<std::mutex> hold(lock_);
  batch.runs.swap(runs_);
  // exchange hands the pending trims over once and leaves 0 behind.
  batch.removeLines = std::exchange(removeLines_, 0);
  bytes_ = 0;
  // Clearing the flag lets the first Add after a take ask for a new wake-up.
  wakePosted_ = false;
  return batch;
}

bool DisplayQueue::Pending() {
  std::lock_guard<std::mutex> hold(lock_);
  return !runs_.empty() || removeLines_ > 0;
}

void DisplayQueue::EndBatch() {
  // Only the outermost EndBatch goes on; a depth that went below 0 is put back to 0.
  if (--batchDepth_ > 0) return;
  batchDepth_ = 0;
  // On the owner's own thread no wake-up is posted.
  if (!Attached() || owner_.IsOwnThread()) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Nothing waits, or a wake-up is already on its way.
    if (runs_.empty() || wakePosted_) return;
    wakePosted_ = true;
  }
  // The post happens outside the lock, so owner_.PostWake never runs while lock_ is held.
  PostWake();
}

void DisplayQueue::PostWake() {
  // On failure the flag is cleared so the next writer posts again.
  if (owner_.PostWake()) return;
  std::lock_guard<std::mutex> hold(lock_);
  wakePosted_ = false;
}

bool DisplayQueue::AskForDrain() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // True without posting when no request is needed: the queue is under kMaxBytes, or a request
    // is already out.
    if (drainPosted_ || bytes_ < kMaxBytes) return true;
    drainPosted_ = true;
  }
  // Posted outside the lock; on failure the flag is reset so a later call can retry.
  if (owner_.PostDrain()) return true;
  std::lock_guard<std::mutex> hold(lock_);
  drainPosted_ = false;
  return false;
}

void DisplayQueue::DrainTaken() {
  std::lock_guard<std::mutex> hold(lock_);
  drainPosted_ = false;
}

void DisplayQueue::WaitForRoom() {
  std::unique_lock<std::mutex> hold(lock_);
  while (bytes_ >= kMaxBytes && attached_) {
    if (!drainPosted_) {  // the first request, or the last one was put off for the user's input
      hold.unlock();
      // The lock is released because AskForDrain takes lock_ itself.
      bool posted = AskForDrain();
      hold.lock();
      // The request could not be posted: return with the line still queued.
      if (!posted) return;
    }
    // The timed wait makes a writer check every kWriterCheck (50 ms) whether the control still
    // exists; the loop re-tests bytes_ and attached_ after every wake, spurious ones included.
    if (drained_.wait_for(hold, kWriterCheck) == std::cv_status::timeout) {
      hold.unlock();
      bool there = owner_.StillThere();
      hold.lock();
      if (!there) return;
    }
  }
}

void DisplayQueue::Clear() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    runs_.clear();
    bytes_ = 0;
    removeLines_ = 0;
    keeper_.Clear();
    lineCount_ = 0;
  }
  // Waiting writers wake to bytes_ at 0 and leave WaitForRoom.
  drained_.notify_all();
}

void DisplayQueue::Detach() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    attached_ = false;
  }
  // Waiting writers wake, see attached_ false and return.
  drained_.notify_all();
}

bool DisplayQueue::Attached() {
  std::lock_guard<std::mutex> hold(lock_);
  return attached_;
}
