#pragma once
// The queue between the threads that write a display's lines and the thread
// that owns its control. A line joins the queue whole, so lines from two
// threads never interleave. A writer on another thread wakes the owner with
// one posted message per batch, and waits for the insertion only when much has
// gathered; it never sends the owner a message, so keys typed meanwhile are
// served between insertions. Every method may be called from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "core/display.h"
#include "core/display_lines.h"

// The thread that owns a display's control, as seen from any thread.
class DisplayOwner {
 public:
  virtual ~DisplayOwner() = default;
  // Whether the caller runs on the owner's thread.
  virtual bool IsOwnThread() = 0;
  // Posts (never sends) the owner a wake-up, or a request to insert the queue
  // now; false when the post failed (the control is gone, its queue refuses).
  virtual bool PostWake() = 0;
  virtual bool PostDrain() = 0;
  // Whether the control still exists (a waiting writer looks now and then).
  virtual bool StillThere() = 0;
};

class DisplayQueue {
 public:
  // A writer waits for the insertion once this much has gathered, which also
  // bounds what is still to go in when a stream stops (about 40 chat lines).
  static constexpr size_t kMaxBytes = 4096;
  // While it waits, it looks this often whether the control is still there.
  static constexpr std::chrono::milliseconds kWriterCheck{50};

  explicit DisplayQueue(DisplayOwner& owner) : owner_(owner) {}

  struct Added {
    bool queued = false;  // false: the control is gone and the line was dropped
    bool full = false;    // the queue reached kMaxBytes
    bool wake = false;    // this writer is to post the wake-up (PostWake)
  };
  // Queues `line` whole after the held-break and trimming bookkeeping (zero
  // bytes dropped; pictures only when `keepPictures`). A writer on another
  // thread outside the batch bracket is asked to wake the owner when no
  // wake-up is on its way and the queue is not full.
  Added Add(const DisplayLine& line, bool keepPictures, bool otherThread);
  // The chat lines written (line feeds, minus those trimmed).
  int LineCount() const { return lineCount_; }

  // What the owner takes out to insert.
  struct Batch {
    std::vector<DisplayRun> runs;
    int removeLines = 0;  // chat lines to trim from the top once the runs are in
  };
  // Takes everything queued; a later line wakes the owner again.
  Batch Take();
  // Whether anything waits to go in.
  bool Pending();
  // Tells the writers waiting for room that the queue went in.
  void Drained() { drained_.notify_all(); }

  // The batch bracket (may nest): while it is open, writers post no wake-up.
  void BeginBatch() { ++batchDepth_; }
  // Closes one level; once the bracket is closed, a writer on another thread
  // wakes the owner for the lines that wait (unless a wake-up is on its way).
  void EndBatch();
  // Posts the wake-up that Add asked for; a failed post lets the next writer
  // try again.
  void PostWake();

  // Asks the owner to insert the queue now, unless the queue is not full or a
  // request is already on its way; false when the post failed.
  bool AskForDrain();
  // The owner took the drain request (before it decides what to do with it).
  void DrainTaken();
  // A writer on another thread with a full queue: asks for the insertion and
  // waits until the queue has room, the control is gone, or the request
  // cannot be posted (the line then stays queued).
  void WaitForRoom();

  // Empties the queue and the line count (the display was emptied).
  void Clear();
  // The control is gone: nothing more is queued and waiting writers return.
  void Detach();
  bool Attached();

 private:
  DisplayOwner& owner_;
  std::mutex lock_;
  LineKeeper keeper_;
  std::vector<DisplayRun> runs_;     // lines written but not yet inserted
  size_t bytes_ = 0;
  int removeLines_ = 0;              // chat lines to trim once they are in
  bool wakePosted_ = false;          // a wake-up is on its way to the owner
  bool drainPosted_ = false;         // a drain request is on its way
  bool attached_ = true;
  std::condition_variable drained_;  // the queue went in (or the control is gone)
  std::atomic<int> lineCount_{0};
  std::atomic<int> batchDepth_{0};
};
