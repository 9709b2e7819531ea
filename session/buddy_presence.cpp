/*
 * Turns a buddy's presence bits into what is shown. BuddyShown filters the buddy window by the
 * show mode, and ApplyPresence folds a status update into the stored flags. The row, status and
 * away functions build the displayed texts. BuddyStatusSound only ORs bits, so the number of noted
 * lines never changes its choice.
 */
#include "session/buddy_presence.h"

#include <array>

bool BuddyShown(int showMode, uint32_t flags) {
  if ((showMode & kShowChat) && (flags & kPresenceChat)) return true;
  if ((showMode & kShowPager) && (flags & kPresencePager)) return true;
  if ((showMode & kShowGames) && (flags & kPresenceGames)) return true;
  // Offline means none of the games, chat or pager bits, so the messenger bit alone still counts
  // as offline: flags 0x8000 under mode 16 is shown.
  return (showMode & kShowOffline) && !(flags & (kPresenceGames | kPresenceChat | kPresencePager));
}

uint32_t ApplyPresence(uint32_t flags, int mode, uint32_t bits) {
  // The mask keeps an update from touching bits outside kPresenceBits; e.g. flags 0x8006, mode 0,
  // bits 2 gives 0x8004.
  if (mode == kPresenceLeaves) return flags & ~(bits & kPresenceBits);
  if (mode == kPresenceIs) return flags | (bits & kPresenceBits);
  // Every mode other than 0 and 1 replaces the flags wholesale, including bits outside
  // kPresenceBits.
  return bits;
}

std::string BuddyRowText(std::string_view name, uint32_t flags) {
  std::string row = {flags & kPresenceChat ? 'C' : '-', flags & kPresencePager ? 'P' : '-',
                     flags & kPresenceGames ? 'G' : '-', flags & kPresenceMessenger ? 'Y' : '-', ' '};
  return row.append(name);
}

std::string BuddyStatusPhrase(int mode, uint32_t bits) {
  bool on = mode != kPresenceLeaves;
  std::string phrase;
  bool games = bits & kPresenceGames, chat = bits & kPresenceChat, pager = bits & kPresencePager;
  if (games) {
    phrase += on ? "in games" : "games";
    // All three read "in games, in chat and on pager"; games with one other reads "in games and in
    // chat".
    if (chat && pager) phrase += ", ";
    else if (chat || pager) phrase += " and ";
  }
  if (chat) {
    phrase += on ? "in chat" : "chat";
    if (pager) phrase += " and ";
  }
  if (pager) phrase += on ? "on pager" : "pager";
  if (mode == 2 && !(games || chat || pager)) phrase += "offline/invisible";
  if (!phrase.empty()) phrase += ".";
  return (on ? "is " : "leaves ") + phrase;
}

int BuddyStatusSound::Event() const {
  if (seen_ & kOnline) return kSoundBuddyOnline;
  if (seen_ & kOffline) return kSoundBuddyOffline;
  return 0;
}

int AwayStateFromText(const std::string_view* text) {
  // At most nine digits keep state * 10 within int; e.g. "12" parses to 12 and then becomes 10.
  if (!text || text->empty() || text->size() > 9) return 10;
  int state = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') return 10;
    state = state * 10 + (c - '0');
  }
  return state > 11 ? 10 : state;
}

std::string AwayPhrase(int state, std::string_view message) {
  static constexpr std::array<const char*, 12> kTexts = {
      "",
      "(Be Right Back...)",
      "(Busy)",
      "(Not at Home)",
      "(Not at my Desk)",
      "(Not in the Office)",
      "(On the Phone)",
      "(On Vacation)",
      "(Out to Lunch)",
      "(Stepped Out)",
      "",
      "(Auto Away)",
  };
  if (state == 0) return "is back";
  std::string_view text;
  // State 10, negatives and values above 11 fall to the custom message.
  if (state > 0 && state < 12 && state != 10) {
    text = kTexts[static_cast<size_t>(state)];
  } else {
    text = message.empty() ? std::string_view("(away)") : message;
  }
  return "is away " + std::string(text.substr(0, 200));
}
