/*
 * Tests the presence helpers that turn a buddy's flag bits into what is shown and heard. A show
 * mode decides whether a buddy is listed. A presence update mode with bits yields new flags, and
 * flags render as a four-column row or a spoken phrase. A run of updates yields one sound, and an
 * away code with an optional message becomes a state and a phrase. Each helper is a plain function
 * of its arguments, checked table by table.
 */
#include "session/buddy_presence.h"

#include <gtest/gtest.h>

namespace {

// Offline here means no chat, pager or games bit. The messenger bit alone still counts as offline,
// so kShowOffline shows such a buddy but hides one in chat.
TEST(BuddyPresence, DisplayFilter) {
  struct Case {
    int mode;
    uint32_t flags;
    bool shown;
  } cases[] = {
      {kDefaultShowBuddyMode, 0, true},
      {kDefaultShowBuddyMode, kPresenceMessenger, true},
      {0, kPresenceChat, false},
      {0, 0, false},  // all four boxes off: no buddies
      {kShowOffline, 0, true},
      {kShowOffline, kPresenceMessenger, true},
      {kShowOffline, kPresenceChat, false},  // offline alone shows only buddies without presence
      {kShowChat, kPresenceChat | kPresencePager, true},
      {kShowPager, kPresenceChat, false},
      {kShowPager, kPresencePager, true},
      {kShowGames, kPresenceGames, true},
      {kShowGames, kPresenceChat, false},
  };
  for (const Case& c : cases) EXPECT_EQ(BuddyShown(c.mode, c.flags), c.shown) << c.mode << " " << c.flags;
}

// In these rows, mode 1 adds the known bits and ignores 0x100, mode 0 removes them, mode 2
// replaces the flags with the bits, and mode 3 with no bits gives 0.
TEST(BuddyPresence, ApplyingModes) {
  struct Case {
    uint32_t flags;
    int mode;
    uint32_t bits;
    uint32_t expected;
  } cases[] = {
      {0, 1, kPresenceChat | kPresenceMessenger, kPresenceChat | kPresenceMessenger},
      {kPresenceChat | kPresencePager, 0, kPresenceChat | kPresenceMessenger, kPresencePager},
      {kPresenceChat, 1, 0x100 | kPresenceGames, kPresenceChat | kPresenceGames},  // unknown bits are not set
      {kPresenceChat | kPresenceMessenger, 2, kPresencePager, kPresencePager},
      {kPresenceChat, 3, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyPresence(c.flags, c.mode, c.bits), c.expected);
}

TEST(BuddyPresence, RowText) {
  // The four columns are chat C, pager P, games G and messenger Y. Each shows its letter when the
  // bit is set and '-' otherwise, followed by a space and the name.
  EXPECT_EQ(BuddyRowText("pal", kPresenceChat | kPresencePager | kPresenceMessenger), "CP-Y pal");
  EXPECT_EQ(BuddyRowText("pal", 0), "---- pal");
  EXPECT_EQ(BuddyRowText("g", kPresenceGames), "--G- g");
}

// Games is named first, with commas and a final "and" joining the rest. Mode 2 with only the
// messenger bit reads as offline/invisible. With no listed bit, the phrase stops after "is " or
// "leaves ".
TEST(BuddyPresence, StatusPhrases) {
  struct Case {
    int mode;
    uint32_t bits;
    const char* phrase;
  } cases[] = {
      {1, kPresenceGames, "is in games."},
      {1, kPresenceGames | kPresenceChat, "is in games and in chat."},
      {1, kPresenceGames | kPresencePager, "is in games and on pager."},
      {1, kPresenceGames | kPresenceChat | kPresencePager, "is in games, in chat and on pager."},
      {2, kPresenceChat | kPresencePager | kPresenceMessenger, "is in chat and on pager."},
      {0, kPresenceChat | kPresenceMessenger, "leaves chat."},
      {0, kPresenceGames | kPresencePager, "leaves games and pager."},
      {2, kPresenceMessenger, "is offline/invisible."},
      {1, kPresenceMessenger, "is "},
      {0, 0, "leaves "},
  };
  for (const Case& c : cases) EXPECT_EQ(BuddyStatusPhrase(c.mode, c.bits), c.phrase);
}

// Bits, not sums: two buddies leaving make the offline sound (1 + 1 would be
// read as "online"), and any buddy coming on wins.
TEST(BuddyPresence, SoundOfARun) {
  // NoteShown records the mode of each shown update in the run. Event gives 0 for an empty run,
  // online if any mode was nonzero, and offline otherwise.
  struct Case {
    std::vector<int> shownModes;
    int event;
  } cases[] = {
      {{}, 0},
      {{1}, kSoundBuddyOnline},
      {{2, 2, 2}, kSoundBuddyOnline},
      {{0}, kSoundBuddyOffline},
      {{0, 0}, kSoundBuddyOffline},
      {{0, 0, 0, 0}, kSoundBuddyOffline},
      {{0, 1}, kSoundBuddyOnline},
      {{1, 1, 0}, kSoundBuddyOnline},
  };
  for (const Case& c : cases) {
    BuddyStatusSound sound;
    for (int mode : c.shownModes) sound.NoteShown(mode);
    EXPECT_EQ(sound.Event(), c.event) << c.shownModes.size();
  }
}

// Missing text, empty text, values outside 0..11, a sign, trailing junk or an overflowing number
// all give 10. Leading zeros are read as decimal, so "007" is 7.
TEST(AwayText, StatesFromText) {
  struct Case {
    const char* text;  // nullptr: missing
    int state;
  } cases[] = {
      {nullptr, 10}, {"", 10}, {"0", 0}, {"1", 1}, {"11", 11}, {"12", 10}, {"99", 10},
      {"-1", 10},    {"4x", 10}, {"007", 7}, {"99999999999999", 10},
  };
  for (const Case& c : cases) {
    std::string_view text = c.text ? c.text : "";
    EXPECT_EQ(AwayStateFromText(c.text ? &text : nullptr), c.state) << (c.text ? c.text : "(missing)");
  }
}

// Fixed codes ignore the message, and state 0 ignores it too. State 10 uses the message, or
// "(away)" when it is empty.
TEST(AwayText, Phrases) {
  struct Case {
    int state;
    const char* message;
    std::string phrase;
  } cases[] = {
      {0, "ignored", "is back"},
      {1, "", "is away (Be Right Back...)"},
      {2, "", "is away (Busy)"},
      {5, "", "is away (Not in the Office)"},
      {9, "", "is away (Stepped Out)"},
      {11, "x", "is away (Auto Away)"},
      {10, "at the beach", "is away at the beach"},
      {10, "", "is away (away)"},
  };
  for (const Case& c : cases) EXPECT_EQ(AwayPhrase(c.state, c.message), c.phrase);
  // A longer away message is cut to its first 200 characters.
  EXPECT_EQ(AwayPhrase(10, std::string(300, 'm')), "is away " + std::string(200, 'm'));
}

}  // namespace
