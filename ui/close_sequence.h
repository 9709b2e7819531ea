#pragma once
// The main window's close: it asks every subsystem that owns a worker or a
// window to stop and comes back (by re-posting the close on a timer, with a
// doubling delay) until all are idle or the counter reaches 8192, about nine
// seconds after the first pass. Subsystems still busy then are named, so the
// window can report them and leave their state alone instead of freeing it
// under a running worker.
#include <functional>
#include <string>
#include <vector>

// A subsystem asked to stop: returns true while it is still busy.
struct CloseParticipant {
  std::string name;
  std::function<bool()> stopAndIsBusy;
};

struct CloseActions {
  // True when file transfers are open and the user chose to stay open.
  std::function<bool()> keepOpenForTransfers;
  // The user quits: runs once, before the connection is first ended (the
  // quit macro goes to the room while it still can).
  std::function<void()> quitting;
  // Ends the chat connection (StopChat); true when one existed.
  std::function<bool()> stopChat;
  // The first pass: save the keys kept at close, mark the program as closing,
  // stop the timers, the clock, speech and music.
  std::function<void()> firstPass;
  std::vector<CloseParticipant> participants;
};

enum class CloseStep {
  StayOpen,  // the user chose to keep the program open
  Wait,      // post the close again after `delayMs`
  Destroy,   // destroy the manager window, the chat display and the main window
};

struct CloseDecision {
  CloseStep step = CloseStep::StayOpen;
  unsigned delayMs = 0;
  // With Destroy: the participants still busy when the wait ran out.
  std::vector<std::string> stillBusy;
};

inline constexpr unsigned kDisconnectWaitMs = 500;
inline constexpr unsigned kMinimumCloseWaitMs = 100;
inline constexpr unsigned kCloseCounterLimit = 8192;

class CloseSequence {
 public:
  explicit CloseSequence(CloseActions actions) : actions_(std::move(actions)) {}

  // One pass of the close (WM_CLOSE and every re-post).
  CloseDecision Pass();

  // Set: the next close first ends the connection and waits 500 ms for it.
  void SetDisconnectFirst(bool on) { disconnectFirst_ = on; }
  bool Closing() const { return counter_ != 0; }
  unsigned Counter() const { return counter_; }

 private:
  CloseActions actions_;
  bool disconnectFirst_ = false;
  bool quitAnnounced_ = false;
  unsigned counter_ = 0;  // 0 before the first pass
};
