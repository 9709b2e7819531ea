#pragma once
// The timers of the main window: their numbers, periods and what a tick does.
#include <array>

enum MainTimer : unsigned {
  kTimerPing = 1,           // [Options] PingMinutes x 60000 ms: log mark and protocol ping
  kTimerSocketClose = 2,    // 1000 ms after StopChat: close the sockets for good
  kTimerDeferred = 3,       // 5000 ms: command 40055, the deferred action on a user name
  kTimerAutoAway = 4,       // [Options] AutoAway x 60000 ms
  kTimerResendAway = 5,     // [Options] ResendAway x 60000 ms
  kTimerClose = 6,          // the close sequence's re-post
  kTimerPlay = 7,           // the play file's next line
  kTimerReceiveLight = 8,   // the rest of the receive indicator's lit time
  kTimerSendLight = 9,      // the rest of the send indicator's lit time
  kTimerSpeech = 10,        // 500 ms: poll the speech engine
  kTimerPmFlash = 13,       // a private window's title flash
  kTimerToys = 14,          // 60000 ms
  kTimerClock = 15,         // 1000 ms: the clock field
  kTimerKnock = 16,         // kKnockPeriodMs while knocking on a full room's door
  kTimerPaste = 17,         // the multi-line delay while a text file is sent in pieces
  kTimerDisplayPause = 20,  // 15000 ms: the display paused for editing
  kTimerDisplayResume = 21, // 100 ms
  kTimerIntro = 777,        // 60 ms: the intro animation
};

inline constexpr unsigned kClockPeriodMs = 1000;
inline constexpr unsigned kSocketClosePeriodMs = 1000;
inline constexpr unsigned kSocketCloseSettleMs = 50;

// The timers the first pass of the close stops.
inline constexpr std::array<unsigned, 10> kTimersStoppedAtClose = {
    kTimerPing, kTimerDeferred, kTimerAutoAway, kTimerResendAway, kTimerClose, kTimerPmFlash,
    kTimerDisplayPause, kTimerDisplayResume, kTimerKnock, kTimerPaste};

// The ping timer's period for [Options] PingMinutes; 0 when it does not run.
unsigned PingPeriodMs(int pingMinutes);

struct PingTick {
  bool logMark = true;    // write "LOG DATA " to the continuous log
  bool sendPing = false;  // send the protocol's ping (and show "*ping*" on success)
  bool stopTimer = false;
};
// What a tick of the ping timer does.
PingTick PingTickAction(int pingMinutes, bool hasChatSocket);
