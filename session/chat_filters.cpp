/*
 * Decides which room lines, private messages and users are hidden. Spam settings, own and selected
 * names, the join tick and raw mode live under lock_ and are read together as one Snapshot per
 * check. The user list, buddy list and notices are attached afterwards through atomic pointers and
 * may be absent. FilterLine runs its checks in a fixed order and counts dropped bytes through the
 * notices, while IgnoreUser and its relatives keep the ignore list, pull names out of the room and
 * report. Saves pass through SaveNow under saveLock_, and group reloads run one at a time.
 */
#include "session/chat_filters.h"

#include "core/display_recognisers.h"
#include "core/text_format.h"
#include "platform/ask.h"
#include "platform/clock.h"
#include "session/buddy_list.h"
#include "session/entropy.h"
#include "session/string_list.h"
#include "session/word_filter.h"

namespace {

// Marquee notices show at most this many bytes of a filtered line; longer text is cut here and
// gets "..." appended.
constexpr size_t kFlashTextLength = 37;

// Scans left to right: a match skips its whole length so its bytes are not matched again, and
// anything else advances one byte.
size_t CountSmileys(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size();) {
    SmileyMatch smiley = SmileyAt(text.substr(at), true);
    if (smiley.length > 0) {
      ++count;
      at += smiley.length;
    } else {
      ++at;
    }
  }
  return count;
}

// CR and LF are counted separately, so a CRLF pair counts as two breaks.
size_t CountLineBreaks(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (c == '\r' || c == '\n') ++count;
  return count;
}

// Zero or fewer days means the ignore lasts this session only; 1 gives "1 day." and 3 gives "3
// days.".
std::string DurationText(int days) {
  if (days <= 0) return "this session only.";
  return FormatString("%d day%s.", days, days >= 2 ? "s" : "");
}

// A tick `then` lies less than `seconds` before `now` (ticks wrap).
bool Within(uint32_t now, uint32_t then, int seconds) {
  // A zero tick means unset and is never within. The unsigned subtraction survives wrap: now 5000,
  // then 2000 and 5 seconds give 3000 < 5000, so true.
  return then != 0 && now - then < static_cast<uint32_t>(seconds) * 1000u;
}

}  // namespace

uint32_t RoomLineCode(LineKind kind) { return static_cast<uint32_t>(kind) + 1; }

ChatFilters::ChatFilters(IgnoreStorage& storage) : storage_(storage) {}

void ChatFilters::SetUsers(UserList* users) { users_ = users; }
void ChatFilters::SetBuddies(const BuddyList* buddies) { buddies_ = buddies; }
void ChatFilters::SetNotices(FilterNotices* notices) { notices_ = notices; }

// Falls back to the quiet_ notices when none are attached, so no caller has to check for null.
FilterNotices& ChatFilters::Notices() const {
  FilterNotices* notices = notices_.load();
  return notices ? *notices : quiet_;
}

void ChatFilters::SetSettings(const SpamSettings& settings) {
  std::lock_guard<std::mutex> lock(lock_);
  settings_ = settings;
}

SpamSettings ChatFilters::Settings() const {
  std::lock_guard<std::mutex> lock(lock_);
  return settings_;
}

void ChatFilters::SetOwnName(std::string_view name) {
  std::lock_guard<std::mutex> lock(lock_);
  ownName_ = name;
}

void ChatFilters::SetSelectedName(std::string_view name) {
  std::lock_guard<std::mutex> lock(lock_);
  selectedName_ = name;
}

void ChatFilters::NoteRoomJoined(uint32_t tick) {
  std::lock_guard<std::mutex> lock(lock_);
  // A join at tick 0 is stored as 1, because 0 means no join to Within and TimedFilter.
  joinedAt_ = tick == 0 ? 1 : tick;
}

void ChatFilters::SetRawMode(bool raw) {
  std::lock_guard<std::mutex> lock(lock_);
  raw_ = raw;
}

// Copies every setting under a single lock, so one check never mixes values from before and after
// a concurrent change.
ChatFilters::Snapshot ChatFilters::Take() const {
  std::lock_guard<std::mutex> lock(lock_);
  return Snapshot{settings_, ownName_, selectedName_, joinedAt_, raw_};
}

bool ChatFilters::IsOwnName(std::string_view name) const {
  std::lock_guard<std::mutex> lock(lock_);
  // An empty own name matches nothing, so before the name is known no sender counts as the user.
  return !ownName_.empty() && SameName(ownName_, name);
}

bool ChatFilters::IsBuddy(std::string_view name) const {
  const BuddyList* buddies = buddies_.load();
  return buddies && buddies->IsBuddy(name);
}

bool ChatFilters::IsIgnored(std::string_view name) const {
  UserList* users = users_.load();
  // Covers the ignore list and the names the user list keeps out, but not group ignores.
  return ignores_.Contains(name) || (users && users->IsKeptOut(name));
}

bool ChatFilters::IsGroupIgnored(std::string_view name) const { return group_.Contains(name); }

bool ChatFilters::IsIllegalName(std::string_view name) const {
  return Settings().igIll && HasIllegalNameCharacters(name);
}

// Hiding also takes in group ignores and users the user list marks with kMarkStrikeout.
bool ChatFilters::HidesUser(std::string_view user) const {
  if (IsIgnored(user) || IsGroupIgnored(user)) return true;
  UserList* users = users_.load();
  return users && (users->UserMarks(user, 0) & kMarkStrikeout);
}

// A buddy is never kept out for an illegal name, only for an ignore or a group ignore.
bool ChatFilters::KeepsOut(std::string_view name, bool buddy) const {
  return ignores_.Contains(name) || IsGroupIgnored(name) || (!buddy && IsIllegalName(name));
}

void ChatFilters::Drop(std::string_view text) const { Notices().CountDropped(text.size()); }

// Returns true when the line is dropped. Raw mode skips repeat checks; the check runs under lock_,
// and its reports are written after the lock is released. An Empty verdict drops the line without
// noting spam against the sender.
bool ChatFilters::CheckRepeats(std::string_view sender, std::string_view text, uint32_t lineCode) {
  RepeatResult result;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (raw_) return false;
    result = repeats_.Check(sender, text, lineCode, platform::TickMs(), settings_.RepeatBits());
  }
  for (const std::string& report : result.reports) Notices().SystemLine(report);
  if (result.verdict == RepeatVerdict::Keep) return false;
  if (result.verdict != RepeatVerdict::Empty) {
    if (UserList* users = users_.load()) users->NoteSpam(sender, platform::TickMs());
  }
  Drop(text);
  return true;
}

// Shows the line on the marquee when show is set, beeps when beep is set, and always counts a
// filtered line for the sender; a 50-byte line shows its first 37 bytes plus "...".
void ChatFilters::TellNoise(std::string_view sender, std::string_view text, const SpamSettings& settings) const {
  if (settings.show) {
    std::string flash = "Filtered->" + std::string(sender) + ": ";
    flash += text.size() > kFlashTextLength ? std::string(text.substr(0, kFlashTextLength)) + "..." : std::string(text);
    Notices().Marquee(flash);
  }
  if (settings.beep) Notices().Beep();
  if (UserList* users = users_.load()) users->CountFiltered(sender);
}

// Applies only to a sender who arrived less than settings.time seconds ago and whose line matches
// the timed word list. If the sender was already there when we joined, or igDays is negative, the
// line is just Spam; otherwise the sender is auto ignored and why_ keeps the line for WhyText and
// Oops.
FilterVerdict ChatFilters::TimedFilter(std::string_view sender, std::string_view text, const Snapshot& now) {
  const SpamSettings& settings = now.settings;
  UserList* users = users_.load();
  if (!settings.filter || !users) return FilterVerdict::Shown;
  uint32_t arrivedAt = users->ArrivedAt(sender);
  uint32_t tick = platform::TickMs();
  if (!Within(tick, arrivedAt, settings.time)) return FilterVerdict::Shown;
  if (!WordListMatches(settings.words, text, now.ownName, now.selectedName)) return FilterVerdict::Shown;
  // The signed difference keeps the order right across a tick wrap, and with no recorded join
  // nobody counts as arriving after us.
  bool cameAfterUs = now.joinedAt != 0 && static_cast<int32_t>(arrivedAt - now.joinedAt) > 0;
  if (!cameAfterUs || settings.igDays < 0) return FilterVerdict::Spam;
  // IgnoreUser returns 1 only for a new reported automatic ignore, so a name already ignored or a
  // refused add stays plain Spam.
  if (IgnoreUser(sender, settings.igDays, kIgnoreReport | kIgnoreAutomatic) != 1) return FilterVerdict::Spam;
  std::lock_guard<std::mutex> lock(lock_);
  why_ = std::string(sender) + " was ignored for saying: " + std::string(text);
  return FilterVerdict::AutoIgnored;
}

// Stops at the first hit, in this order: permanent words, entropy noise, too many smileys or line
// breaks when stripMulti is set, then the timed filter. Raw mode shows everything, and each
// verdict that Drops counts the text's bytes.
FilterVerdict ChatFilters::FilterLine(std::string_view sender, std::string_view plainText) {
  Snapshot now = Take();
  if (now.raw) return FilterVerdict::Shown;
  const SpamSettings& settings = now.settings;
  FilterVerdict verdict = FilterVerdict::Shown;
  if (WordListMatches(settings.perm, plainText, now.ownName, now.selectedName)) {
    verdict = FilterVerdict::Permanent;
  } else if (IsEntropyNoise(plainText, settings.entropy)) {
    verdict = FilterVerdict::Noise;
    TellNoise(sender, plainText, settings);
  } else if (settings.stripMulti &&
             (CountSmileys(plainText) > kMaxSmileysInLine || CountLineBreaks(plainText) > kMaxLineBreaks)) {
    verdict = FilterVerdict::Multiline;
  } else {
    verdict = TimedFilter(sender, plainText, now);
  }
  if (Drops(verdict)) Drop(plainText);
  return verdict;
}

// With noPm set, private messages are blocked for settings.time seconds after our own join and for
// the same span after the sender's arrival.
bool ChatFilters::BlockPrivateMessage(std::string_view sender) const {
  Snapshot now = Take();
  if (!now.settings.noPm) return false;
  uint32_t tick = platform::TickMs();
  if (Within(tick, now.joinedAt, now.settings.time)) return true;
  UserList* users = users_.load();
  return users && Within(tick, users->ArrivedAt(sender), now.settings.time);
}

// Returns 0 for an empty or own name, a name already ignored or a refused add. Otherwise the
// ignore expires after days; with kIgnoreReport a manual ignore gets a system line and
// ManualIgnore, and an automatic one a system line or a marquee. Then the sound plays, the name
// leaves the user list and the count is updated.
int ChatFilters::IgnoreUser(std::string_view name, int days, int how) {
  if (name.empty()) return 0;
  if (IsOwnName(name)) {
    platform::Ask(kOwnSpamRules, "Error");
    return 0;
  }
  if (IsIgnored(name)) return 0;
  if (!ignores_.Add(name, ExpiryAfterDays(platform::UnixNow(), days))) return 0;
  std::string user(name);
  FilterNotices& notices = Notices();
  UserList* users = users_.load();
  if (how & kIgnoreReport) {
    std::string duration = DurationText(days);
    if (!(how & kIgnoreAutomatic)) {
      notices.SystemLine(user + " will be ignored for " + duration);
      notices.ManualIgnore(user, duration);
      if ((how & kIgnoreMacro) && users && users->Contains(name)) notices.IgnoreMacro(user);
    } else if (notices.AutoIgnoreShown()) {
      notices.SystemLine(user + " is auto ignored for " + duration + " ( try /why and /oops )");
    } else {
      notices.Marquee(FormatString("AutoIgnored %s for %s", user.c_str(), duration.c_str()));
    }
  }
  notices.Sound(kIgnoreSound);
  if (users) users->RemoveUser(name, false);
  notices.IgnoreCount(ignores_.Size());
  // After the close's save the session may still be ending: its ignores are
  // saved at once (with no box on the session thread).
  if (Closing()) SaveNow();
  // 1 marks a reported automatic ignore, which TimedFilter tests for.
  return (how & kIgnoreReport) && (how & kIgnoreAutomatic) ? 1 : 0;
}

// The kept-out entry is removed before the name is added again with kArriveInitial and
// kArriveNoScreen.
void ChatFilters::BackIntoRoom(UserList& users, std::string_view name) {
  users.RemoveUser(name, true);
  users.AddUser(name, kArriveInitial | kArriveNoScreen);
}

// A quiet variant of IgnoreUser: no report, sound or immediate save, only the list, the room and
// the count; false for an empty or own name or a refused add.
bool ChatFilters::AddAccountIgnore(std::string_view name, int days) {
  if (name.empty() || IsOwnName(name) || !ignores_.Add(name, ExpiryAfterDays(platform::UnixNow(), days))) return false;
  if (UserList* users = users_.load()) users->RemoveUser(name, false);
  Notices().IgnoreCount(ignores_.Size());
  return true;
}

// Returns kUnignoredList when the name left the ignore list and kUnignoredRoom when it was let
// back into the room; 0 means neither happened.
int ChatFilters::UnignoreUser(std::string_view name) {
  int result = 0;
  if (ignores_.Remove(name)) result |= kUnignoredList;
  UserList* users = users_.load();
  if (users && users->IsKeptOut(name)) {
    BackIntoRoom(*users, name);
    result |= kUnignoredRoom;
  }
  Notices().IgnoreCount(ignores_.Size());
  return result;
}

void ChatFilters::RemoveAllIgnores() {
  ignores_.Clear();
  // The group set is emptied by replacing it with an empty NameSet.
  group_.Replace(NameSet());
  // The room's members kept out for an ignore come back; an illegal name stays out.
  if (UserList* users = users_.load()) {
    for (const std::string& name : users->KeptOutNames())
      if (!KeepsOut(name, IsBuddy(name))) BackIntoRoom(*users, name);
  }
  SaveIgnores();
  Notices().IgnoreCount(0);
}

// An unreadable external ignore file sets saveRefused_, so SaveNow will not write over it for the
// rest of the session, and the one-time refusal notice is armed again.
void ChatFilters::LoadIgnores(int64_t now) {
  IgnoreLoad loaded = LoadIgnoreList(storage_, ignores_, Seconds32(now));
  {
    std::lock_guard<std::mutex> lock(lock_);
    saveRefused_ = loaded == IgnoreLoad::ExternalUnreadable;
    refusalTold_ = false;
  }
  Notices().IgnoreCount(ignores_.Size());
}

bool ChatFilters::RefusesSaving() const {
  std::lock_guard<std::mutex> lock(lock_);
  return saveRefused_;
}

// saveLock_ keeps two saves from overlapping. While saving is refused, the result counts as saved
// only when nothing changed, and the message naming the kept file is given once per load.
ChatFilters::SaveResult ChatFilters::SaveNow() {
  std::lock_guard<std::mutex> saving(saveLock_);
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (saveRefused_) {
      SaveResult result{!ignores_.Changed(), {}};
      if (ignores_.Changed() && !refusalTold_) {
        refusalTold_ = true;
        result.message = kIgnoreFileKept + storage_.ExternalName();
      }
      return result;
    }
  }
  if (SaveIgnoreList(storage_, ignores_) != IgnoreSave::Failed) return {true, {}};
  return {false, "File open failed"};
}

// Shows any message in an error box and returns whether the list was saved.
bool ChatFilters::SaveIgnores() {
  SaveResult result = SaveNow();
  if (!result.message.empty()) platform::Ask(result.message, "Error");
  return result.saved;
}

// closing_ is set before saving, so ignores added while the session ends are saved at once by
// IgnoreUser.
bool ChatFilters::CloseIgnores() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    closing_ = true;
  }
  return SaveIgnores();
}

bool ChatFilters::Closing() const {
  std::lock_guard<std::mutex> lock(lock_);
  return closing_;
}

// A second caller reports kGroupReloadWaiting and waits on groupReloadEnded_. On success the names
// the reload returns are taken out of the user list; the result is false when ReloadGroupIgnore
// returns nothing.
bool ChatFilters::ReloadGroupIgnores(platform::Window window, const GroupIgnoreSources& sources, int days,
                                     const GroupStatus& status) {
  {
    std::unique_lock<std::mutex> lock(lock_);
    if (groupReloading_) {
      lock.unlock();
      status(kGroupReloadWaiting);  // told with no lock held
      lock.lock();
      groupReloadEnded_.wait(lock, [this] { return !groupReloading_; });
    }
    groupReloading_ = true;
  }
  // The turn passes on however this reload ends.
  struct Turn {
    ChatFilters& filters;
    ~Turn() {
      {
        std::lock_guard<std::mutex> lock(filters.lock_);
        filters.groupReloading_ = false;
      }
      // notify_one is enough: the woken waiter sets the flag again, and its own Turn wakes the
      // next one.
      filters.groupReloadEnded_.notify_one();
    }
  } turn{*this};
  GroupIgnoreRules rules;
  rules.now = Seconds32(platform::UnixNow());
  rules.today = platform::LocalNow();
  rules.days = days;
  rules.isBuddy = [this](std::string_view name) { return IsBuddy(name); };
  std::optional<std::vector<std::string>> kept = ReloadGroupIgnore(window, sources, rules, group_, status);
  if (!kept) return false;
  if (UserList* users = users_.load())
    for (const std::string& name : *kept) users->RemoveUser(name, false);
  return true;
}

std::optional<std::string> ChatFilters::WhyText() const {
  std::lock_guard<std::mutex> lock(lock_);
  if (why_.empty()) return std::nullopt;
  return why_;
}

// Undoes the last auto ignore, taking the name from why_ up to its first space, capped at
// kMaxUserName bytes. why_ is never cleared, so a second Oops finds the name already unignored and
// gives the lost message.
std::string ChatFilters::Oops() {
  std::optional<std::string> why = WhyText();
  std::string line;
  if (!why) {
    line = kNoAutoIgnoreYet;
  } else {
    std::string name = why->substr(0, std::min(why->find(' '), kMaxUserName));
    line = name + (UnignoreUser(name) ? " was yanked back from iggyland." : " is lost in iggyland.");
  }
  Notices().SystemLine(line);
  return line;
}
