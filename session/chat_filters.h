#pragma once
// The filters of the chat stream: the personal and group ignore lists, the
// repeat and clone-robot test, the word, noise and multi-line filters, the
// timed filter that auto-ignores newcomers who post lures, the illegal-name
// test and the ignore operation with why and oops. One object serves the
// whole program; the chat session thread asks it for every line while the
// user-interface thread edits its lists and settings, so it is safe on any
// thread. It calls out (notices, user list, questions) with none of its own
// locks held.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "session/group_ignore.h"
#include "session/ignore_list.h"
#include "session/ignore_store.h"
#include "session/markup_style.h"
#include "session/repeat_detector.h"
#include "session/spam_settings.h"
#include "session/user_list.h"

class BuddyList;

// IgnoreUser's `how` bits.
inline constexpr int kIgnoreQuiet = 0x1;      // the ignore dialog: no report
inline constexpr int kIgnoreReport = 0x2;     // say so in the display (or on the marquee)
inline constexpr int kIgnoreAutomatic = 0x4;  // the spam filter's ignore
inline constexpr int kIgnoreMacro = 0x8;      // raise the "ignore" event macro
// UnignoreUser's result bits.
inline constexpr int kUnignoredList = 0x1;  // removed from the ignore list
inline constexpr int kUnignoredRoom = 0x2;  // back from the room's ignored list into the user list

inline constexpr int kIgnoreSound = 29;
inline constexpr size_t kMaxSmileysInLine = 9;
inline constexpr size_t kMaxLineBreaks = 32;
inline constexpr char kNoAutoIgnoreYet[] = "No one has been auto-ignored yet.";
// The status of a group list reload that waits for the one already running.
inline constexpr char kGroupReloadWaiting[] = "Waiting for the load already running";
inline constexpr char kOwnSpamRules[] = "According to your own spam rules\nyou would now be auto ignored.";
// Told once when a save is refused because the ignore file could not be read
// at start-up (the file's name follows).
inline constexpr char kIgnoreFileKept[] =
    "The ignore list was not saved: its file could not be read when Corvelle started,\n"
    "and saving would have replaced the ignores it holds. Repair or remove the file\n"
    "and restart Corvelle:\n";

// What the filters tell the rest of the program. Every method has a quiet
// default; the program overrides them to reach its windows.
class FilterNotices {
 public:
  virtual ~FilterNotices() = default;
  // A line for the chat display (the spam and ignore notices).
  virtual void SystemLine(const std::string& /*text*/) {}
  // A short text flashed on the marquee (the status ticker).
  virtual void Marquee(const std::string& /*text*/) {}
  virtual void Beep() {}
  // Sound event `event` (kIgnoreSound when someone is ignored).
  virtual void Sound(int /*event*/) {}
  // The ignore list now holds `count` entries: the "Ignore (%d)" caption.
  virtual void IgnoreCount(size_t /*count*/) {}
  // A dropped line of `bytes` bytes for the line statistics.
  virtual void CountDropped(size_t /*bytes*/) {}
  // The display item "AutoIgnore" ("Informational messages about spam and
  // flood filter") is on: auto-ignores are told in the display, else on the marquee.
  virtual bool AutoIgnoreShown() { return true; }
  // A manual ignore: the duration text and the name for %IDAY% and %IUSR%.
  virtual void ManualIgnore(const std::string& /*name*/, const std::string& /*duration*/) {}
  // The "ignore" event macro for a manually ignored user present in the room.
  virtual void IgnoreMacro(const std::string& /*name*/) {}
};

// What FilterLine decided.
enum class FilterVerdict {
  Shown,
  Permanent,    // a permanent filter matched (no ignore)
  Noise,        // the entropy test (no ignore)
  Multiline,    // too many smileys or line breaks
  Spam,         // a lure word from a newcomer who was already in the room, or no auto-ignore
  AutoIgnored,  // a lure word from a newcomer: the sender is ignored now
};
inline bool Drops(FilterVerdict verdict) { return verdict != FilterVerdict::Shown; }

// The service code the repeat test keeps for a room line of `kind` (room
// text, thought and emote differ) and for a private message.
uint32_t RoomLineCode(LineKind kind);
inline constexpr uint32_t kPrivateLineCode = 0x100;

class ChatFilters : public UserScreen {
 public:
  // `storage` keeps the ignore list (it must outlive the filters).
  explicit ChatFilters(IgnoreStorage& storage);
  ChatFilters(const ChatFilters&) = delete;
  ChatFilters& operator=(const ChatFilters&) = delete;

  // ---- Wiring (any time; the pointed objects must outlive the filters or be unset first)
  void SetUsers(UserList* users);
  void SetBuddies(const BuddyList* buddies);
  void SetNotices(FilterNotices* notices);

  // ---- State the program keeps the filters told of
  void SetSettings(const SpamSettings& settings);
  SpamSettings Settings() const;
  // The user's chat name (the "%NAME%" of the word lists; never filtered or ignored).
  void SetOwnName(std::string_view name);
  // The name selected in the user list (the "%USER%" of the word lists).
  void SetSelectedName(std::string_view name);
  // The room was joined at tick `tick`: call it after the room's initial
  // list is in the user list, so that its members count as already there.
  void NoteRoomJoined(uint32_t tick);
  // Raw display mode (the raw command): every line passes every filter.
  void SetRawMode(bool raw);

  // ---- The tests
  // The ignore list or the room's ignored list holds the name.
  bool IsIgnored(std::string_view name) const;
  bool IsGroupIgnored(std::string_view name) const;
  // The illegal-name test; true only while IgIll is on.
  bool IsIllegalName(std::string_view name) const;
  // A room line of `user` is hidden: ignored, group-ignored or struck out.
  bool HidesUser(std::string_view user) const;
  // The user list's screen: ignored, group-ignored, or an illegal name that is not a buddy's.
  bool KeepsOut(std::string_view name, bool buddy) const override;
  // The duplicate and clone-robot test for a line from neither the user nor
  // a friend; true drops it (counted, and the sender's repeats counted).
  // Reports of earlier drops go to the display before a kept line.
  bool CheckRepeats(std::string_view sender, std::string_view text, uint32_t lineCode);
  // The permanent, noise, multi-line and timed filters on the escape-free
  // text of a line from a non-friend. Drops are counted; an entropy drop
  // flashes and beeps as the settings say; the timed filter auto-ignores.
  FilterVerdict FilterLine(std::string_view sender, std::string_view plainText);
  // Pop-up private messages are blocked (NoPm): during the first Time
  // seconds in the room, and for senders who arrived less than Time seconds ago.
  bool BlockPrivateMessage(std::string_view sender) const;

  // ---- The room text ports (RoomTextPorts' Ignored, SpamDrops, WordsDrop)
  bool SpamDrops(std::string_view sender, std::string_view text, LineKind kind) {
    return CheckRepeats(sender, text, RoomLineCode(kind));
  }
  bool WordsDrop(std::string_view sender, std::string_view plainText) {
    return Drops(FilterLine(sender, plainText));
  }

  // ---- The lists
  // Adds `name` for `days` days (0: this session only); see the how bits.
  // The user's own name asks nothing but the spam-rules box. Returns 1 only
  // when an automatic, reported ignore was added, else 0.
  int IgnoreUser(std::string_view name, int days, int how);
  // A name of the account's own ignore list (the login reply, on the login
  // worker): added for `days` days without a report, a sound or a question
  // (the user's own name is left out); it leaves the room's user list.
  // True when it was added.
  bool AddAccountIgnore(std::string_view name, int days);
  // Removes the name from the ignore list and from the room's ignored list
  // (back into the user list); returns the kUnignored bits.
  int UnignoreUser(std::string_view name);
  // Remove All: empties the ignore list and the group list, brings the room's
  // members that were kept out for an ignore back into the user list (an
  // illegal name stays out) and saves the list.
  void RemoveAllIgnores();
  IgnoreList& Ignores() { return ignores_; }
  GroupIgnoreList& GroupIgnores() { return group_; }

  // Loads the ignore list at start-up (entries expired by `now` are dropped).
  // When its external file could not be read, saving is refused for the run
  // so that the file's ignores are not replaced.
  void LoadIgnores(int64_t now);
  // Saves the ignore list when it changed ("File open failed" when it could
  // not be written; kIgnoreFileKept, once, while saving is refused); true
  // when nothing is left unsaved.
  bool SaveIgnores();
  // The program is closing: saves as SaveIgnores does, and from now on every
  // ignore that is added (the session thread may add some until it has
  // ended) is saved at once, quietly.
  bool CloseIgnores();
  // Saving is refused for this run (LoadIgnores).
  bool RefusesSaving() const;
  // Reloads the group list; its kept names leave the room's user list. It
  // blocks on the network: call it on a worker. Reloads run one at a time: a
  // second one tells kGroupReloadWaiting and waits for the first to end.
  bool ReloadGroupIgnores(platform::Window window, const GroupIgnoreSources& sources, int days,
                          const GroupStatus& status);

  // ---- Why and oops
  // The last auto-ignore's explanation, if any.
  std::optional<std::string> WhyText() const;
  // Un-ignores the last auto-ignored user and returns the line that says so.
  std::string Oops();

 private:
  struct Snapshot {
    SpamSettings settings;
    std::string ownName;
    std::string selectedName;
    uint32_t joinedAt = 0;
    bool raw = false;
  };
  Snapshot Take() const;
  struct SaveResult {
    bool saved = false;    // nothing is left unsaved
    std::string message;   // a box to show, if any
  };
  // Saves the list when it changed, one save at a time (saveLock_).
  SaveResult SaveNow();
  bool Closing() const;
  static void BackIntoRoom(UserList& users, std::string_view name);
  bool IsOwnName(std::string_view name) const;
  bool IsBuddy(std::string_view name) const;
  void Drop(std::string_view text) const;
  void TellNoise(std::string_view sender, std::string_view text, const SpamSettings& settings) const;
  // The timed filter: sender arrived within the window and a lure word matched.
  FilterVerdict TimedFilter(std::string_view sender, std::string_view text, const Snapshot& now);

  IgnoreStorage& storage_;
  IgnoreList ignores_;
  GroupIgnoreList group_;
  std::atomic<UserList*> users_{nullptr};
  std::atomic<const BuddyList*> buddies_{nullptr};
  std::atomic<FilterNotices*> notices_{nullptr};
  FilterNotices& Notices() const;
  mutable FilterNotices quiet_;

  // Held through a whole save and taken before any other lock, so that a
  // later save never writes an older list over a newer one.
  std::mutex saveLock_;
  mutable std::mutex lock_;  // the fields below
  SpamSettings settings_;
  std::string ownName_;
  std::string selectedName_;
  uint32_t joinedAt_ = 0;
  bool raw_ = false;
  std::string why_;
  RepeatDetector repeats_;
  bool closing_ = false;      // CloseIgnores was called
  bool saveRefused_ = false;  // the external file could not be read at load
  bool refusalTold_ = false;
  bool groupReloading_ = false;  // a reload of the group list runs (no lock is held while it does)
  std::condition_variable groupReloadEnded_;
};
