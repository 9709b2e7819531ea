/*
 * Checks the main menu table and its accelerator table against the expected menus, and the handler
 * registry that runs and checks menu commands. The table is a flat sequence in which SubMenu and
 * EndSubMenu entries open and close nested menus. The helpers therefore walk it with a depth
 * counter to pick out one menu's entries. The command ids found there feed FindMenuEntry,
 * MenuCaption and the accelerator checks.
 */
#include "ui/menu_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/command_handlers.h"
#include "ui/commands.h"

namespace {

// The captions of one sub-menu's direct entries, separators as "-" and
// nested sub-menus as "[caption]".
std::vector<std::string> EntriesOf(const char* topCaption, const char* subCaption = nullptr) {
  const auto& table = MainMenuTable();
  std::vector<std::string> out;
  // depth counts the sub-menus open at the current entry, so a top-level menu sits at 1 and its
  // sub-menus at 2.
  int depth = 0;
  bool inside = false;
  // The wanted entries are the direct children of the chosen menu: depth 1 for a top menu, depth 2
  // for one of its sub-menus.
  int wantedDepth = subCaption ? 2 : 1;
  bool inTop = false;
  for (const MenuEntry& e : table) {
    if (e.kind == MenuKind::SubMenu) {
      ++depth;
      // Each top-level sub-menu resets inTop, so a sub-menu caption is matched only under the
      // requested top menu; for example, &Marquee is looked for only inside &Window.
      if (depth == 1) inTop = std::string(e.caption) == topCaption;
      // Opening the chosen menu starts collection, and the continue keeps its own caption out of
      // the list.
      if (inTop && ((!subCaption && depth == 1) || (subCaption && depth == 2 && std::string(e.caption) == subCaption))) {
        inside = true;
        continue;
      }
      // A sub-menu one level below the wanted depth is listed by its bracketed caption. Its own
      // entries then lie deeper than wantedDepth and are skipped.
      if (inside && depth == wantedDepth + 1) out.push_back("[" + std::string(e.caption) + "]");
      continue;
    }
    if (e.kind == MenuKind::EndSubMenu) {
      // Closing the chosen menu stops collection before depth drops. For &Yahoo &Account, the
      // sibling &Features that opens next at depth 2 adds nothing.
      if (inside && depth == wantedDepth) inside = false;
      --depth;
      continue;
    }
    if (inside && depth == wantedDepth) out.push_back(e.kind == MenuKind::Separator ? "-" : e.caption);
  }
  return out;
}

TEST(MainMenu, TopLevelCaptionsLongAndShort) {
  std::vector<std::string> longCaptions, shortCaptions;
  int depth = 0;
  for (const MenuEntry& e : MainMenuTable()) {
    // depth++ == 0 holds only for a sub-menu opened at the outermost level, so nested sub-menus
    // add no caption.
    if (e.kind == MenuKind::SubMenu && depth++ == 0) {
      longCaptions.push_back(TopLevelCaption(e, false));
      shortCaptions.push_back(TopLevelCaption(e, true));
    } else if (e.kind == MenuKind::EndSubMenu) {
      --depth;
    }
  }
  // A depth back at 0 means each SubMenu found a matching EndSubMenu.
  EXPECT_EQ(depth, 0) << "every sub-menu is closed";
  EXPECT_EQ(longCaptions, (std::vector<std::string>{"&Yahoo", "&Edit", "&View", "&Format", "&Toys", "&Away",
                                                    "&Options", "&Window", "&Mail", "&Info", "&Debug", "&?"}));
  EXPECT_EQ(shortCaptions,
            (std::vector<std::string>{"&Y", "&E", "&V", "&F", "&T", "&A", "&O", "&W", "&M", "&I", "&D", "&?"}));
  // The cases show short captions when the first value is below the second, and long ones when the
  // two are equal.
  EXPECT_TRUE(UseShortCaptions(300, 420));
  EXPECT_FALSE(UseShortCaptions(420, 420));
}

TEST(MainMenu, EveryMenuHoldsItsEntriesInOrder) {
  struct Case {
    const char* top;
    const char* sub;
    std::vector<std::string> entries;
  } cases[] = {
      {"&Yahoo", nullptr,
       {"&Login...", "&Chat...", "&AutoConnect", "-", "[&Account]", "[&Features]", "[&Report Abuse]", "[&Transcript]",
        "-", "E&xit program"}},
      {"&Yahoo", "&Account",
       {"&Change Password...", "&Delete Account...", "&Edit Account...", "&Logout...", "&Mail..."}},
      {"&Yahoo", "&Features",
       {"&Audio Setup Wizard...", "&Clubs...", "&Games...", "&Help...", "&News...", "&Search/Find...",
        "&Terms of Service..."}},
      {"&Yahoo", "&Report Abuse", {"&Yahoo Chat abuse", "&Social Abuse"}},
      {"&Yahoo", "&Transcript", {"&Open...", "&Save..."}},
      {"&Edit", nullptr, {"&Find Chat Text...", "&Insert Sound...", "Paste &Multiline..."}},
      {"&View", nullptr,
       {"&RichText", "-", "&Bold", "&Italic", "&Underline", "&Rainbow Colors", "&Standard Colors", "&Fonts&&Sizes...",
        "-", "Styled &Emotions", "Styled &PMs", "Styled &Thoughts"}},
      {"&Format", nullptr,
       {"&Appearance...", "&Blender (Rainbow)...", "&Layout...", "&User && Buddy List Colors...", "&WallPaper...",
        "Sounds..."}},
      {"&Toys", nullptr,
       {"&Follow User...", "&Goto User...", "&Invite User...", "&Join a Room...", "&List Rooms...", "&Make a Room...",
        "&Scan ALL Rooms...", "-", "&Buddys...", "&Ignore...", "&PM...", "&Emote", "&Quick Profile...", "&Voice...",
        "&Who Is...", "Send &Corvelle URL"}},
      {"&Away", nullptr,
       {"&0  Available", "&1  Be Right Back", "&2  Busy", "&3  Not at Home", "&4  Not at my Desk",
        "&5  Not in the Office", "&6  On the Phone", "&7  On Vacation", "&8  Out to Lunch", "&9  Stepped Out",
        "&?  Custom Message...", "Auto Away", "-", "&Away when Minimized"}},
      {"&Options", nullptr,
       {"&Connection...", "&Extended Options...", "&Group Ignore...", "&Internet Time Beats...",
        "&Log Continuously...", "&Mamma Says...", "&PM && Personal...", "&Replacements...", "&Spam Filters...",
        "&Text To Speech...", "&WWW/FileSharing...", "&Xpert Options..."}},
      {"&Window", nullptr,
       {"&Clear Screen", "&FullScreen", "&History", "&Keep On Top", "S&nappy Help", "-", "[&Marquee]", "[&Show]",
        "[&Vertical/Horizontal Scroll]"}},
      {"&Window", "&Marquee", {"&Marquee Active", "Sm&ooth Scroll", "-", "Slow", "Medium", "Fast"}},
      {"&Window", "&Show",
       {"&Button Bar", "&Clock/Meter", "&Debug", "&Marquee", "&Rejected PMs", "&Top Window Menu", "&User List"}},
      {"&Window", "&Vertical/Horizontal Scroll", {"&Vertical Scroll", "With &Scroll Bar", "&Wrap Text"}},
      {"&Mail", nullptr, {"&Read Mail...", "&Send Mail...", "[&Setup]"}},
      {"&Mail", "&Setup", {"&Incoming (POP3)...", "&Outgoing (SMTP)..."}},
      {"&Info", nullptr,
       {"&Contribute!", "[&Documentation]", "[&For Chat Experts]", "[&Corvelle On The Web]", "-", "&Credits",
        "&Update...", "&About"}},
      {"&Info", "&Documentation",
       {"&Commands", "&Getting Started", "&Known Bugs", "&License, Warranty and Privacy", "&Macros/Replacements",
        "&Release Notes", "&Styling, Colors and Rainbow Text", "&Tips && Tricks", "&What's New in this Release"}},
      {"&Info", "&For Chat Experts", {"&Beta Download", "&Report a Bug"}},
      {"&Info", "&Corvelle On The Web", {"&FAQ (Frequently Asked Questions)...", "&Homepage..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.top) + " " + (c.sub ? c.sub : ""));
    EXPECT_EQ(EntriesOf(c.top, c.sub), c.entries);
  }
}

TEST(MainMenu, CommandsAreDistinctAndTheAwayStatesAreTwelveRadios) {
  std::set<int> seen;
  int radios = 0;
  for (const MenuEntry& e : MainMenuTable()) {
    // Entries with command 0 are skipped; any other command may appear only once in the table.
    if (e.command == 0) continue;
    EXPECT_TRUE(seen.insert(e.command).second) << e.caption;
    if (e.kind == MenuKind::Radio && e.command >= kCmdAway0 && e.command <= kCmdAutoAway) ++radios;
  }
  EXPECT_EQ(radios, 12);
  // kCmdAway0 + 11 and kCmdAutoAway find the same entry, the twelfth of the away radios after the
  // ten numbered states and the custom message.
  EXPECT_EQ(FindMenuEntry(kCmdAway0 + 11), FindMenuEntry(kCmdAutoAway));
  EXPECT_STREQ(FindMenuEntry(kCmdConnection)->caption, "&Connection...");
  // An id with no entry gives nullptr.
  EXPECT_EQ(FindMenuEntry(12345), nullptr);
}

TEST(Accelerators, TwentyOneKeysShownInTheirEntries) {
  const auto& keys = AcceleratorTable();
  ASSERT_EQ(keys.size(), 21u);
  std::set<std::tuple<int, bool, bool>> distinct;
  // Each pair of key and modifiers must be unique, so no key combination is bound twice.
  for (const Accelerator& a : keys) EXPECT_TRUE(distinct.insert({a.key, a.ctrl, a.alt}).second) << a.keyText;

  struct Case {
    int command;
    const char* caption;
  } cases[] = {
      {kCmdFindText, "&Find Chat Text...\tCtrl+F"}, {kCmdClearScreen, "&Clear Screen\tCtrl+L"},
      {kCmdFullScreen, "&FullScreen\tAlt+L"},       {kCmdFollowUser, "&Follow User...\tF2"},
      {kCmdJoinRoom, "&Join a Room...\tF5"},        {kCmdVoice, "&Voice...\tF12"},
      {kCmdEmoteMenu, "&Emote\tF10"},               {kCmdConnection, "&Connection..."},
  };
  // MenuCaption adds a tab and the key text to an entry that has an accelerator, and leaves one
  // without, such as &Connection..., unchanged.
  for (const auto& c : cases) EXPECT_EQ(MenuCaption(*FindMenuEntry(c.command)), c.caption);

  struct KeyCase {
    const char* text;
    int key;
    bool ctrl, alt;
    int command;
  } keyCases[] = {
      {"Ctrl+K", 'K', true, false, kCmdToolBar3002},   {"Ctrl+T", 'T', true, false, kCmdToolBar3072},
      {"Alt+Left", kKeyLeft, false, true, 40052},       {"Alt+Right", kKeyRight, false, true, 40053},
      {"Alt+Up", kKeyUp, false, true, kCmdPageUpButton}, {"F11", 0x7A, false, false, kCmdQuickProfile},
      {"Ctrl+S", 'S', true, false, kCmdFaceButton},
  };
  // Each key text must be present in the table and carry the given key, modifiers and command.
  for (const auto& c : keyCases) {
    bool found = false;
    for (const Accelerator& a : keys)
      if (std::string(a.keyText) == c.text) {
        found = true;
        EXPECT_EQ(a.key, c.key) << c.text;
        EXPECT_EQ(a.ctrl, c.ctrl) << c.text;
        EXPECT_EQ(a.alt, c.alt) << c.text;
        EXPECT_EQ(a.command, c.command) << c.text;
      }
    EXPECT_TRUE(found) << c.text;
  }
}

// Run returns false for a command with no handler. Set installs an action and a check predicate,
// and Checked asks that predicate. A handler may remove its own command while it runs, after which
// Has and Checked both report false.
TEST(CommandHandlers, OnlyInstalledCommandsRun) {
  CommandHandlers handlers;
  int runs = 0;
  bool on = false;
  EXPECT_FALSE(handlers.Has(kCmdLogin));
  EXPECT_FALSE(handlers.Run(kCmdLogin));
  handlers.Set(kCmdHistory, [&] { ++runs; on = !on; }, [&] { return on; });
  EXPECT_TRUE(handlers.Run(kCmdHistory));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(handlers.Checked(kCmdHistory));
  handlers.Set(kCmdLogin, [&] { handlers.Remove(kCmdLogin); });
  EXPECT_TRUE(handlers.Run(kCmdLogin));
  EXPECT_FALSE(handlers.Has(kCmdLogin));
  EXPECT_FALSE(handlers.Checked(kCmdLogin));
}

// Set with an empty action leaves the command without a runnable handler, so Has and Run report
// false. Checked still follows the predicate each time it is asked.
TEST(CommandHandlers, AMarkOnlyEntryIsGreyedButShowsItsMark) {
  CommandHandlers handlers;
  bool on = true;
  handlers.Set(kCmdAutoAway, {}, [&] { return on; });
  EXPECT_FALSE(handlers.Has(kCmdAutoAway));
  EXPECT_FALSE(handlers.Run(kCmdAutoAway));
  EXPECT_TRUE(handlers.Checked(kCmdAutoAway));
  on = false;
  EXPECT_FALSE(handlers.Checked(kCmdAutoAway));
}

}  // namespace
