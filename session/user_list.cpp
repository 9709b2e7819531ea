/*
 * Keeps the room's user rows and its kept-out names in two vectors sorted by NameLess, guarded by
 * lock_, and bounded by kMaxRoomUsers. The collaborator pointers are swapped and read under the
 * lock, but they are called only after it is released. Admits, Screen and IsBuddy lock for
 * themselves, so they run before a method takes lock_. FindRow, LowerBound and the ignored-list
 * helpers take no lock, so their callers hold lock_.
 */
#include "session/user_list.h"

#include <algorithm>

#include "platform/clock.h"
#include "session/buddy_list.h"
#include "session/string_list.h"

namespace {

constexpr uint32_t kLoopback = 0x0100007F;  // 127.0.0.1 in network order
// NoteSpam strikes a row out when its count reaches exactly this.
constexpr uint32_t kSpamStrikeCount = 10;

// A tick that is never 0, which the record reserves for "never".
uint32_t Now() {
  uint32_t now = platform::TickMs();
  return now ? now : 1;
}

bool IdleSince(uint32_t lastActiveAt, int autoAwayMinutes, uint32_t now) {
  // Unsigned subtraction stays right across a tick wrap. With 5 minutes, idle means more than
  // 300000 ms since lastActiveAt. Zero minutes, or a row never active, is never idle.
  return autoAwayMinutes > 0 && lastActiveAt != 0 &&
         now - lastActiveAt > static_cast<uint32_t>(autoAwayMinutes) * 60000u;
}

// A row's record as an arrival with `flags` creates it.
UserRecord NewRecord(unsigned flags) {
  UserRecord record;
  record.arrivedAt = Now();
  // onlineShownSince is set only when the arrival time is known. Otherwise it keeps the record's
  // default.
  if (flags & kArriveTimeKnown) record.onlineShownSince = record.arrivedAt;
  return record;
}

// New or existing, a row's webcam state is the arrival's.
void SetWebcam(UserRecord& record, unsigned flags) {
  bool webcam = (flags & kArriveWebcam) != 0;
  record.webcamUser = webcam ? 1 : 0;
  // clientBits is overwritten, not merged, so any other client bits the row had are dropped.
  record.clientBits = webcam ? kBitYahooWebcam : 0;
}

// The marquee text of a new row: announced when the flags hold a bit besides
// the webcam bit and the user is no member of the initial list, or a buddy.
std::string Announcement(std::string_view name, unsigned flags, bool buddy) {
  // Flags holding only the webcam bit announce nothing. A member of the initial list is announced
  // only as a buddy.
  bool announced = (flags & ~kArriveWebcam) != 0 && (!(flags & kArriveInitial) || (flags & kArriveBuddy));
  if (!announced) return {};
  return std::string(name) + (buddy ? " is here!" : (flags & kArriveAppears) ? " appears" : " arrives");
}

bool UsableAddress(uint32_t address, uint16_t port, uint32_t ownAddress) {
  // A zero or all-ones address, or a zero port, is unusable. Loopback counts only when the own
  // address is loopback too.
  return address != 0 && address != 0xFFFFFFFF && port != 0 && (address != kLoopback || ownAddress == kLoopback);
}

}  // namespace

std::string LongUserNameLine(std::string_view name) {
  return "*** Received a really long user name!!-->" + std::string(name.substr(0, 200));
}

void UserList::SetBuddies(const BuddyList* buddies) {
  // The list keeps only the pointer, so the buddy list must outlive it or be replaced first.
  std::lock_guard<std::mutex> guard(lock_);
  buddies_ = buddies;
}

void UserList::SetScreen(const UserScreen* screen) {
  std::lock_guard<std::mutex> guard(lock_);
  screen_ = screen;
}

void UserList::SetNotices(ListNotices* notices) {
  std::lock_guard<std::mutex> guard(lock_);
  notices_ = notices;
}

// The view is shared, so a Changed call already holding it keeps it alive after it is replaced.
void UserList::SetView(std::shared_ptr<ListView> view) {
  std::lock_guard<std::mutex> guard(lock_);
  view_ = std::move(view);
}

void UserList::SetOptions(UserListOptions options) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    options_ = std::move(options);
  }
  // Called outside the block because Changed takes lock_ itself, and std::mutex is not recursive.
  Changed();
}

UserListOptions UserList::Options() const {
  std::lock_guard<std::mutex> guard(lock_);
  return options_;
}

void UserList::Changed() const {
  std::shared_ptr<ListView> view;
  {
    std::lock_guard<std::mutex> guard(lock_);
    view = view_;
  }
  // The view is called without the lock, so a view that reads the list back does not block on
  // lock_.
  if (view) view->ListChanged();
}

void UserList::TellMarquee(const std::string& text) const {
  ListNotices* notices;
  {
    std::lock_guard<std::mutex> guard(lock_);
    notices = notices_;
  }
  // Empty text, which Announcement gives for an unannounced arrival, shows nothing.
  if (notices && !text.empty()) notices->Marquee(text);
}

bool UserList::Admits(std::string_view name) {
  if (name.empty()) return false;
  // A control byte (a line break, say) is refused quietly: such a name could
  // reach the ignore list and break the file it is saved to.
  if (name.size() <= kMaxUserName) return IsListableName(name);
  ListNotices* notices;
  {
    std::lock_guard<std::mutex> guard(lock_);
    notices = notices_;
  }
  if (notices) notices->SystemLine(LongUserNameLine(name));
  return false;
}

bool UserList::IsBuddy(std::string_view name) const {
  const BuddyList* buddies;
  {
    std::lock_guard<std::mutex> guard(lock_);
    buddies = buddies_;
  }
  return buddies && buddies->IsBuddy(name);
}

UserList::Screening UserList::Screen(std::string_view name, unsigned flags) const {
  Screening s;
  // The arrival's buddy bit stands in for the buddy list. Otherwise the list is asked.
  s.buddy = (flags & kArriveBuddy) || IsBuddy(name);
  // kArriveNoScreen skips the screen, so such a name is never kept out here.
  if (!(flags & kArriveNoScreen)) {
    const UserScreen* screen;
    {
      std::lock_guard<std::mutex> guard(lock_);
      screen = screen_;
    }
    s.keptOut = screen && screen->KeepsOut(name, s.buddy);
  }
  return s;
}

size_t UserList::LowerBound(std::string_view name) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), name,
                             [](const UserRow& row, std::string_view n) { return NameLess(row.name, n); });
  return static_cast<size_t>(it - rows_.begin());
}

UserRow* UserList::FindRow(std::string_view name) {
  size_t at = LowerBound(name);
  return at < rows_.size() && SameName(rows_[at].name, name) ? &rows_[at] : nullptr;
}

const UserRow* UserList::FindRow(std::string_view name) const {
  return const_cast<UserList*>(this)->FindRow(name);
}

bool UserList::InIgnored(std::string_view name) const {
  auto it = std::lower_bound(ignored_.begin(), ignored_.end(), name, NameLess);
  return it != ignored_.end() && SameName(*it, name);
}

void UserList::AddIgnored(std::string_view name) {
  auto it = std::lower_bound(ignored_.begin(), ignored_.end(), name, NameLess);
  // A duplicate is not added twice, and a full list drops the name quietly.
  if ((it == ignored_.end() || !SameName(*it, name)) && ignored_.size() < kMaxRoomUsers)
    ignored_.insert(it, std::string(name));
}

void UserList::RemoveIgnored(std::string_view name) {
  auto it = std::lower_bound(ignored_.begin(), ignored_.end(), name, NameLess);
  if (it != ignored_.end() && SameName(*it, name)) ignored_.erase(it);
}

AddResult UserList::AddRow(std::string_view name, unsigned flags, bool buddy, std::string* announce) {
  size_t at = LowerBound(name);
  AddResult result{AddOutcome::Existing, static_cast<int>(at)};
  if (at == rows_.size() || !SameName(rows_[at].name, name)) {
    // A full list returns a default AddResult and touches no row.
    if (rows_.size() >= kMaxRoomUsers) return {};
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), UserRow{std::string(name), NewRecord(flags)});
    result.outcome = AddOutcome::Added;
    if (announce) *announce = Announcement(name, flags, buddy);
  }
  // at still indexes the row, because the insert put it there or the existing row was found there.
  SetWebcam(rows_[at].record, flags);
  return result;
}

AddResult UserList::AddUser(std::string_view name, unsigned arrivalFlags) {
  if (!Admits(name)) return {};
  Screening s = Screen(name, arrivalFlags);
  // Marking the buddy in the flags lets Announcement treat it as one even on the initial list.
  if (s.buddy) arrivalFlags |= kArriveBuddy;
  AddResult result{AddOutcome::KeptOut, -1};
  std::string announce;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // A name already kept out stays out, with KeptOut and index -1.
    if (InIgnored(name)) return result;
    if (s.keptOut) {
      // A user the screen now keeps out (the illegal-name test was switched
      // on, say) leaves the rows: one name is never in both lists.
      if (UserRow* row = FindRow(name)) rows_.erase(rows_.begin() + (row - rows_.data()));
      AddIgnored(name);
    } else {
      result = AddRow(name, arrivalFlags, s.buddy, &announce);
    }
  }
  TellMarquee(announce);
  Changed();
  return result;
}

int UserList::EnterRoom(const std::vector<RoomMember>& members) {
  struct Member {
    const RoomMember* member;
    unsigned flags;
    Screening s;
  };
  std::vector<Member> screened;
  screened.reserve(members.size());
  std::vector<std::string> announcements;
  for (const RoomMember& m : members) {
    if (!Admits(m.name)) continue;
    // Entering a room always screens and marks each member as part of the initial list.
    unsigned flags = (m.flags & ~kArriveNoScreen) | kArriveInitial;
    Screening s = Screen(m.name, flags);
    if (s.buddy) flags |= kArriveBuddy;
    screened.push_back({&m, flags, s});
  }
  // Sorted once rather than inserted one by one: a large room costs n log n.
  std::stable_sort(screened.begin(), screened.end(),
                   [](const Member& a, const Member& b) { return NameLess(a.member->name, b.member->name); });
  int count;
  {
    std::lock_guard<std::mutex> guard(lock_);
    rows_.clear();
    ignored_.clear();
    for (size_t i = 0; i < screened.size();) {
      size_t last = i;  // the run of entries of one name: the last one's webcam state counts
      while (last + 1 < screened.size() && SameName(screened[last + 1].member->name, screened[i].member->name)) ++last;
      const Member& m = screened[i];
      // Only the run's first entry decides whether the name is kept out, its flags and its
      // announcement.
      if (m.s.keptOut) {
        if (ignored_.size() < kMaxRoomUsers) ignored_.push_back(m.member->name);
      } else if (rows_.size() < kMaxRoomUsers) {
        rows_.push_back({m.member->name, NewRecord(m.flags)});
        SetWebcam(rows_.back().record, screened[last].flags);
        std::string announce = Announcement(m.member->name, m.flags, m.s.buddy);
        if (!announce.empty()) announcements.push_back(std::move(announce));
      }
      i = last + 1;
    }
    ++entries_;
    count = static_cast<int>(rows_.size());
  }
  // Marquee lines go out after the lock, one per announced member, in name order.
  for (const std::string& text : announcements) TellMarquee(text);
  Changed();
  return count;
}

bool UserList::RemoveUser(std::string_view name, bool leaving) {
  bool removed = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    size_t at = LowerBound(name);
    if (at < rows_.size() && SameName(rows_[at].name, name)) {
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
      removed = true;
      // Removing without leaving moves the name to the kept-out list. Leaving clears it from there
      // even when no row was found.
      if (!leaving) AddIgnored(name);
    }
    if (leaving) RemoveIgnored(name);
  }
  if (removed) Changed();
  return removed;
}

bool UserList::NoteActivity(std::string_view name, std::optional<uint32_t> clientBits, uint32_t address,
                            uint16_t port) {
  if (name.empty() || name.size() > kMaxUserName) return false;
  // Activity with client bits from an unknown name adds it as appearing. Any outcome but Added or
  // Existing ends here.
  if (clientBits && !Contains(name)) {
    AddResult added = AddUser(name, kArriveAppears);
    if (added.outcome != AddOutcome::Added && added.outcome != AddOutcome::Existing) return false;
  }
  bool repaint = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    UserRow* row = FindRow(name);
    if (!row) return false;
    UserRecord& r = row->record;
    uint32_t now = Now();
    bool wasIdle = IdleSince(r.lastActiveAt, options_.autoAwayMinutes, now);
    uint32_t before = r.clientBits;
    uint32_t bits = clientBits.value_or(0);
    // With this bit, the report replaces every bit but the webcam bit and records the address and
    // port. The reachable bit is added when UsableAddress passes.
    if (bits & kBitCorvelle) {
      r.address = address;
      r.port = port;
      r.clientBits = (before & kBitYahooWebcam) | bits;
      if (UsableAddress(address, port, options_.ownAddress)) r.clientBits |= kBitReachable;
    } else if (!(bits == kBitUnspecified && (before & kBitMarkers))) {
      r.clientBits |= bits;
    }
    r.lastActiveAt = now;
    bool shownBits = options_.clientId || (bits & (kBitYahooWebcam | kBitCorvelle));
    // Repaints when a shown bit changed, or when the row was idle before this activity.
    repaint = (r.clientBits != before && shownBits) || wasIdle;
  }
  if (repaint) Changed();
  return true;
}

bool UserList::SetAwayState(std::string_view name, int state) {
  // A state below 0 or above kAwayAuto is stored as kAwayCustom.
  if (state < 0 || state > kAwayAuto) state = kAwayCustom;
  {
    std::lock_guard<std::mutex> guard(lock_);
    UserRow* row = FindRow(name);
    if (!row) return false;
    row->record.awayState = static_cast<uint8_t>(state);
  }
  Changed();
  return true;
}

void UserList::Clear() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    rows_.clear();
    ignored_.clear();
  }
  Changed();
}

uint32_t UserList::UserMarks(std::string_view name, int mode, uint32_t bits) {
  uint32_t flags;
  bool changed;
  {
    std::lock_guard<std::mutex> guard(lock_);
    UserRow* row = FindRow(name);
    if (!row) return 0;
    uint32_t& marks = row->record.markFlags;
    uint32_t before = marks;
    // A mode above 0 sets the marks to bits, below 0 toggles them, and 0 only reads them. For
    // example, marks 0b101 with mode -1 and bits 0b001 become 0b100.
    if (mode > 0) marks = bits;
    if (mode < 0) marks ^= bits;
    flags = marks;
    changed = marks != before;
  }
  if (changed) Changed();
  return flags;
}

uint32_t UserList::ToggleStrikeout(std::string_view name) {
  uint32_t flags;
  {
    std::lock_guard<std::mutex> guard(lock_);
    UserRow* row = FindRow(name);
    if (!row) return 0;
    row->record.markFlags ^= kMarkStrikeout;
    // Toggling either way restarts the spam count.
    row->record.spamCount = 0;
    flags = row->record.markFlags;
  }
  Changed();
  return flags;
}

bool UserList::NoteSpam(std::string_view name, uint32_t when) {
  // The buddy test takes lock_ itself, so it runs before the block.
  bool buddy = IsBuddy(name);
  bool struck = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    UserRow* row = FindRow(name);
    if (!row) return false;
    UserRecord& r = row->record;
    ++r.spamCount;
    r.lastActiveAt = when;
    // Equality strikes a row once, as its count reaches 10. ToggleStrikeout resets the count, so
    // ten more can strike it again. Marked rows, buddies and the own name are spared.
    if (r.spamCount == kSpamStrikeCount && !(r.markFlags & (kMarkStrikeout | kMarkHighlight)) && !buddy &&
        !SameName(name, options_.ownName)) {
      r.markFlags |= kMarkStrikeout;
      struck = true;
    }
  }
  if (struck) Changed();
  return struck;
}

void UserList::CountFiltered(std::string_view name) {
  std::lock_guard<std::mutex> guard(lock_);
  if (UserRow* row = FindRow(name)) ++row->record.filteredCount;
}

std::optional<UserRecord> UserList::Record(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  const UserRow* row = FindRow(name);
  if (!row) return std::nullopt;
  // Returns a copy, so callers read it without the lock.
  return row->record;
}

uint32_t UserList::ArrivedAt(std::string_view name) const {
  auto record = Record(name);
  // 0 means no such row. Now never returns 0, so a real arrival cannot look like it.
  return record ? record->arrivedAt : 0;
}

bool UserList::Contains(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  return FindRow(name) != nullptr;
}

bool UserList::IsKeptOut(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  return InIgnored(name);
}

int UserList::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(rows_.size());
}

std::vector<std::string> UserList::Names() const { return NamesWithPrefix({}); }

std::vector<std::string> UserList::NamesWithPrefix(std::string_view prefix) const {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> guard(lock_);
  // Walks forward from the prefix's lower bound while names start with it, relying on the rows'
  // NameLess order.
  for (size_t at = LowerBound(prefix); at < rows_.size() && StartsWithName(rows_[at].name, prefix); ++at)
    names.push_back(rows_[at].name);
  return names;
}

std::vector<std::string> UserList::KeptOutNames() const {
  std::lock_guard<std::mutex> guard(lock_);
  return ignored_;
}

UserListSnapshot UserList::Snapshot() const {
  std::lock_guard<std::mutex> guard(lock_);
  // Rows, entry count and own name are copied under one lock, so they agree.
  return {rows_, entries_, options_.ownName};
}
