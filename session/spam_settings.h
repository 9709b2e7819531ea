#pragma once
// The spam filter's settings: section [Spam] of the settings file.
#include <string>

#include "core/settings.h"

inline constexpr char kDefaultSpamWords[] = "profile,pics,pictures,porn,naughty,http://,www.,click,profyle";
inline constexpr size_t kSpamWordsCapacity = 1025;  // 1024 characters and the terminator
inline constexpr int kNoAutoIgnore = -1;           // IgDays: spam is dropped but never ignored

struct SpamSettings {
  bool igIll = true;       // IgIll: illegal names are kept out of the user list
  bool stripMulti = true;  // StripMulti: long multi-line text dropped, line breaks folded
  int stripReps = 5;       // StripReps: kRepsDuplicates | kRepsClones as stored (bit 0x2 is never stored)
  bool repeatReports = false;  // bit 0x2 was found at start-up: repeat reports for this run
  bool stripDice = false;  // StripDice
  bool filter = true;      // Filter: the timed filter
  int time = 15;           // Time: the timed filter's window in seconds, 0..99
  bool noPm = true;        // NoPm: no pop-up private messages during that time
  int igDays = 1;          // IgDays: auto-ignore days, 0..365, or kNoAutoIgnore
  int entropy = 1;         // Entropy: 0 off, 1 light, 2 medium, 3 strong
  bool show = true;        // Show: flash entropy drops on the marquee
  bool beep = true;        // Beep: beep on entropy drops
  int floodLine = 5;       // FloodLine, FloodTime, FloodStop: kept and written back
  int floodTime = 5;
  bool floodStop = true;
  std::string words = kDefaultSpamWords;  // Words: the timed filter's lure words
  std::string perm;                       // Perm: permanent filters (no ignores)

  // The StripReps bits in force this run.
  int RepeatBits() const;
};

// Reads [Spam] (missing keys take the defaults above; numbers are held in
// their ranges). A StripReps with bit 0x2 is rewritten at once without it,
// and repeatReports is set.
SpamSettings LoadSpamSettings(const IniFile& ini);
// Writes every key (the Spam dialog's OK). False when the file could not be written.
bool SaveSpamSettings(const IniFile& ini, const SpamSettings& settings);
