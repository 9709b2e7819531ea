#pragma once
// The user's own away status: the number 0..11 the server shows to others,
// the operation that changes and sends it, the timers of the automatic away
// and of the resend, what resets the status, and going away when the main
// window is minimized. The status lives in memory only and starts at 0.
//
// The user-interface thread changes it (menu, commands, timers, typed lines)
// and so does the chat session thread (room entry, event macro lines), so its
// state is locked; the surroundings are called without the lock held.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "extras/away_table.h"
#include "extras/away_timers.h"

// The capacity the status text is expanded in (macros with the user's entries).
inline constexpr size_t kAwayTextCapacity = 513;

// [Options] AutoAway and ResendAway as they are now.
struct AwayMinutes {
  int autoAway = 0;
  int resendAway = 0;
};

// What the away status needs from the program. Called on the thread that
// changed the status, never under the status's lock.
class AwaySurroundings {
 public:
  virtual ~AwaySurroundings() = default;
  // Anonymous mode: while it is on, non-zero statuses are neither set nor sent.
  virtual bool Anonymous() = 0;
  virtual AwayMinutes Minutes() = 0;
  // [Options] AwayMsg, the text of status 10.
  virtual std::string AwayMessage() = 0;
  // Expands macros in `text` in place with the user's entries, the result
  // staying below `capacity` bytes; false, leaving `text` as it was, when it
  // cannot.
  virtual bool ExpandMacros(std::string& text, size_t capacity) = 0;
  // Sends the away request for the current room: `code` is the status in
  // decimal. False when it was not sent (no connection, the send failed;
  // the send path reports its own error).
  virtual bool SendAway(std::string_view code, std::string_view text) = 0;
  // The status, the timers or the away-when-minimized switch changed: the
  // window moves the menu's marks and follows Timers(). May come from any
  // thread.
  virtual void Changed() = 0;
  // Stores [Options] AwayMin.
  virtual void StoreAwayWhenMinimized(bool on) = 0;
};

// When Set sends the status.
enum class AwaySend {
  Always,     // forced: also when the status stays the same
  IfChanged,  // only when the status changed
  Never,      // stored only (the timers still follow it)
};

class AwayStatus {
 public:
  // `awayWhenMinimized`: [Options] AwayMin as read at start-up.
  AwayStatus(AwaySurroundings& surroundings, bool awayWhenMinimized);

  int Status() const;

  // Sets the status (held to 0..11) and sends it as `send` says. While
  // anonymous mode is on a non-zero status is ignored. Back at 0 the resend
  // stops and a new wait for the automatic away begins (when it is enabled
  // and connected).
  void Set(int status, AwaySend send);
  // Sends the current status: its text (the custom away message for 10),
  // macro-expanded (an expansion that fails leaves the text as it is), as
  // the away request. Sent, the resend runs while the status is not 0 and
  // the automatic away waits while it is 0; not sent, both timers stop and
  // the status drops to 0. Nothing is sent, and nothing changes, in
  // anonymous mode with a non-zero status. True when it was sent.
  bool Send();

  // What resets the status:
  // chat text (room text, emote, thought) goes out outside 'way' mode: 0,
  // sent when it changed, before the text;
  void ChatTextGoingOut();
  // a room was entered: 0, never sent (the server starts the user as available);
  void RoomEntered();
  // start-up: 0, sent when it changed.
  void StartUp();

  // The chat connection was established (the automatic away begins to wait
  // when the status is 0) or ended (both timers stop, and no change starts
  // them again until the next connection).
  void ConnectionStarted();
  void ConnectionEnded();
  // Ticks of the timers: the automatic away sets status 11 (sent when it
  // changed); the resend sends the status again.
  void AutoAwayTick();
  void ResendTick();
  AwayTimerPlan Timers() const;

  // Away when minimized: minimizing while available and with the switch on
  // sets Busy (sent when it changed) and remembers that the minimize did it;
  // restoring then returns to 0, whatever the status is by then. A status
  // the minimize did not set is left alone both ways.
  bool AwayWhenMinimized() const;
  // Sets the switch, and stores it when `store`.
  void SetAwayWhenMinimized(bool on, bool store);
  void ToggleAwayWhenMinimized(bool store);
  void Minimized();
  void Restored();

 private:
  struct TimerState {
    bool on = false;
    unsigned periodMs = 0;
    unsigned starts = 0;
  };
  static void Start(TimerState& timer, unsigned periodMs);
  static AwayTimerRun RunOf(const TimerState& timer);
  // The timers' periods for `minutes` as the connection stands; under lock_.
  AwayPeriods PeriodsFor(const AwayMinutes& minutes) const;

  AwaySurroundings& surroundings_;
  mutable std::mutex lock_;
  int status_ = kAwayAvailable;
  // Between ConnectionStarted and ConnectionEnded: the timers run only then.
  bool connected_ = false;
  unsigned changes_ = 0;  // counts the status's changes, so a send's outcome applies only to its own status
  bool awayWhenMinimized_;
  bool busyByMinimize_ = false;
  TimerState autoAway_;
  TimerState resend_;
};
