#pragma once
// Buddy presence: the bits the service reports, which buddies the buddy
// window shows, and the texts and sound of a run of buddy status updates.
#include <cstdint>
#include <string>
#include <string_view>

// Presence flags of a buddy (the buddy list's flags word).
inline constexpr uint32_t kPresenceGames = 1;
inline constexpr uint32_t kPresenceChat = 2;
inline constexpr uint32_t kPresencePager = 4;
inline constexpr uint32_t kPresenceMessenger = 0x8000;  // known to the messenger service
inline constexpr uint32_t kPresenceBits = kPresenceGames | kPresenceChat | kPresencePager | kPresenceMessenger;

// [Options] ShowBuddyMode bits.
inline constexpr int kShowGames = 1;
inline constexpr int kShowChat = 2;
inline constexpr int kShowPager = 4;
inline constexpr int kShowOffline = 16;
inline constexpr int kDefaultShowBuddyMode = kShowGames | kShowChat | kShowPager | kShowOffline;

// Presence modes of a status update: the buddy left (0), is on (1, 2: bits
// set, stored as given), or a plain store (3).
inline constexpr int kPresenceLeaves = 0;
inline constexpr int kPresenceIs = 1;

// Whether the buddy window shows a buddy with `flags` under `showMode`: one of
// its games, chat or pager bits is chosen, or it has none of them and offline
// buddies are chosen.
bool BuddyShown(int showMode, uint32_t flags);
// The flags after a status update: mode 0 clears the given presence bits,
// mode 1 sets them, modes 2 and 3 store `bits` as given.
uint32_t ApplyPresence(uint32_t flags, int mode, uint32_t bits);
// The buddy window's row: "C", "P", "G", "Y" for chat, pager, games and the
// messenger service, "-" for each that is absent, a space and the name.
std::string BuddyRowText(std::string_view name, uint32_t flags);

// The phrase of a buddy status line: "is " (modes 1, 2) or "leaves " (mode
// 0), then "in games", "in chat", "on pager" joined with ", " and " and "
// ("games", "chat", "pager" when leaving), "offline/invisible" in mode 2 with
// no bits, and "." when anything was added.
std::string BuddyStatusPhrase(int mode, uint32_t bits);

// Sound events of buddy status updates (their numbers are the sound table's).
inline constexpr int kSoundBuddyOnline = 19;
inline constexpr int kSoundBuddyOffline = 20;

// Collects the shown lines of one run of buddy status updates (one packet) and
// chooses its sound: online wins when any shown buddy came or stayed on, else
// offline when any shown buddy left. Each shown line sets a bit, so any number
// of lines of either kind choose the same sound as one.
class BuddyStatusSound {
 public:
  void NoteShown(int mode) { seen_ |= mode != kPresenceLeaves ? kOnline : kOffline; }
  // kSoundBuddyOnline, kSoundBuddyOffline, or 0 for no sound.
  int Event() const;

 private:
  static constexpr unsigned kOnline = 1;
  static constexpr unsigned kOffline = 2;
  unsigned seen_ = 0;
};

// The away state carried as decimal text by an away notice: missing, not a
// number, negative or above 11 counts as 10 (custom).
int AwayStateFromText(const std::string_view* text);
// "is back" for state 0, else "is away " and the state's text (at most 200
// characters): 1 "(Be Right Back...)" ... 9 "(Stepped Out)", 11 "(Auto Away)",
// 10 the custom `message`, or "(away)" when it is empty.
std::string AwayPhrase(int state, std::string_view message);
