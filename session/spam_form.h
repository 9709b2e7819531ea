#pragma once
// The Spam dialog's fields ("Timed Spam Filters and Ignores") as the user
// edits them, and the settings they stand for.
#include <string>

#include "session/spam_settings.h"

struct SpamForm {
  bool igIll = false;       // "Auto ignore illegal names"
  bool stripMulti = false;  // "Trim or Discard long multi-line text from non friends"
  bool duplicates = false;  // "Discard bursts of repeated lines from normal users"
  bool clones = false;      // "Discard repeated lines from suspected clone bots"
  bool stripDice = false;   // "Disable dice and coin messages from non friends"
  bool filter = false;      // "Enable timed spam filter for" ... "seconds"
  std::string time;         // the seconds, as typed
  bool noPm = false;        // "Also disable pop-up PM during this time"
  std::string igDays;       // "Auto Ignore them for" ... "Days  ( 0 = session only )"; empty: no auto-ignore
  int entropy = 0;          // 0 off, 1 "Light", 2 "Medium", 3 "Strong"
  bool show = false;        // " Flash text on marquee"
  bool beep = false;        // "Beep when activated"
  std::string words;        // "Words or phrases commonly used by spammers"
  std::string perm;         // "Permanent Filters     ( These do not cause ignores )"
};

// The longest the seconds, days and word fields take.
inline constexpr int kSpamTimeDigits = 2;
inline constexpr int kSpamDaysDigits = 3;
inline constexpr size_t kSpamWordsLength = kSpamWordsCapacity - 1;

SpamForm SpamFormOf(const SpamSettings& settings);
// The settings of a filled-in form. What the form does not show (the flood
// keys, this run's repeat reports) comes from `base`. Numbers are held in
// their ranges (seconds 0..99, days 0..365; a seconds field that is not a
// number is 0); an empty days field means no auto-ignore; the word lists are
// cut to kSpamWordsLength.
SpamSettings SpamSettingsOf(const SpamForm& form, const SpamSettings& base);
