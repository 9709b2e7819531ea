/*
 * Keeps the buddy list. master_ holds every buddy with its group and presence flags, index_ holds
 * the folded names for case-insensitive checks, and shown_ holds the buddies the show mode lets
 * through. lock_ guards all of these; methods change them under it, then release it before telling
 * views, writing notices, saving or calling the buddy service. Each local add or delete rewrites
 * the whole file through Save, which offers a retry on failure.
 */
#include "session/buddy_list.h"

#include <algorithm>

#include "core/url_codec.h"
#include "platform/ask.h"
#include "platform/files.h"
#include "session/buddy_file.h"
#include "session/buddy_presence.h"
#include "session/user_record.h"

BuddyList::BuddyList(std::string filePath) : showMode_(kDefaultShowBuddyMode), path_(std::move(filePath)) {}

void BuddyList::SetFilePath(std::string path) {
  std::lock_guard<std::mutex> guard(lock_);
  path_ = std::move(path);
}

std::string BuddyList::FilePath() const {
  std::lock_guard<std::mutex> guard(lock_);
  return path_;
}

void BuddyList::SetNotices(ListNotices* notices) {
  std::lock_guard<std::mutex> guard(lock_);
  notices_ = notices;
}

void BuddyList::SetService(BuddyService* service) {
  std::lock_guard<std::mutex> guard(lock_);
  service_ = service;
}

void BuddyList::AddView(std::shared_ptr<ListView> view) {
  std::lock_guard<std::mutex> guard(lock_);
  views_.push_back(std::move(view));
}

void BuddyList::RemoveView(const ListView* view) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase_if(views_, [view](const std::shared_ptr<ListView>& v) { return v.get() == view; });
}

// Views are copied under the lock and called after it is released, so ListChanged can call back
// into the list without taking lock_ twice.
void BuddyList::Changed() const {
  std::vector<std::shared_ptr<ListView>> views;
  {
    std::lock_guard<std::mutex> guard(lock_);
    views = views_;
  }
  for (const auto& view : views) view->ListChanged();
}

void BuddyList::Notice(const std::string& line) const {
  ListNotices* notices;
  {
    std::lock_guard<std::mutex> guard(lock_);
    notices = notices_;
  }
  if (notices) notices->SystemLine(line);
}

bool BuddyList::IsBuddy(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  return index_.count(FoldedName(name)) != 0;
}

std::optional<StringEntry> BuddyList::Find(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  return master_.Get(master_.Find(name));
}

std::vector<StringEntry> BuddyList::Buddies() const {
  std::lock_guard<std::mutex> guard(lock_);
  return master_.Entries();
}

std::vector<StringEntry> BuddyList::Shown() const {
  std::lock_guard<std::mutex> guard(lock_);
  return shown_.Entries();
}

std::vector<std::string> BuddyList::NamesWithPrefix(std::string_view prefix) const {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> guard(lock_);
  for (int pos = master_.FindPrefix(prefix); pos >= 0; pos = master_.FindPrefix(prefix, pos + 1))
    names.push_back(master_.At(pos)->key);
  return names;
}

std::vector<std::string> BuddyList::ShownNames() const {
  std::vector<std::string> names;
  std::lock_guard<std::mutex> guard(lock_);
  for (const StringEntry& e : shown_.Entries()) names.push_back(e.key);
  return names;
}

int BuddyList::ShowMode() const {
  std::lock_guard<std::mutex> guard(lock_);
  return showMode_;
}

void BuddyList::SetShowMode(int mode) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    showMode_ = mode;
    // The whole shown list is rebuilt for the new mode before views are told.
    RefilterLocked();
  }
  Changed();
}

bool BuddyList::AppendLocked(std::string_view name, std::string_view group, uint32_t flags) {
  // Callers hold lock_ and have already checked that the name is not listed. master_, index_ and
  // shown_ are changed together here. Unlistable names and any add past kMaxBuddies are refused.
  if (!IsListableName(name) || static_cast<size_t>(master_.Count()) >= kMaxBuddies) return false;
  master_.Append(name, group, flags);
  index_.insert(FoldedName(name));
  if (BuddyShown(showMode_, flags)) shown_.Append(name, {}, flags);
  return true;
}

void BuddyList::RefilterLocked() {
  shown_.Clear();
  for (const StringEntry& e : master_.Entries())
    if (BuddyShown(showMode_, e.flags)) shown_.Append(e.key, {}, e.flags);
}

// Brings one buddy's row in shown_ in step with its new flags: removed when the mode hides it,
// updated in place when present, appended otherwise.
void BuddyList::StoreShownLocked(std::string_view name, uint32_t flags) {
  int pos = shown_.Find(name);
  if (!BuddyShown(showMode_, flags)) {
    shown_.Remove(pos);
  } else if (pos >= 0) {
    shown_.Set(pos, name, std::nullopt, flags);
  } else {
    shown_.Append(name, {}, flags);
  }
}

BuddyAdd BuddyList::AddBuddy(std::string_view name, bool localOnly) {
  if (!IsListableName(name)) return BuddyAdd::Refused;
  BuddyAdd result = BuddyAdd::AlreadyBuddy;
  BuddyService* service;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // A buddy already listed (case folded) is not added again, yet the file is still saved and the
    // service is still asked to add it.
    if (!index_.count(FoldedName(name))) {
      if (!AppendLocked(name, kLocalGroup, 0)) return BuddyAdd::Refused;
      result = BuddyAdd::Added;
    }
    service = service_;
  }
  if (result == BuddyAdd::Added) Changed();
  Save();
  // localOnly keeps the service out and only notes the add on the display.
  if (localOnly) {
    Notice("Adding buddy '" + std::string(name) + "' only to local");
  } else if (service) {
    service->Add(name, kServiceGroup);
  }
  return result;
}

bool BuddyList::DeleteBuddy(std::string_view name) {
  std::string group, stored;
  BuddyService* service;
  {
    std::lock_guard<std::mutex> guard(lock_);
    int pos = master_.Find(name);
    if (pos < 0) return false;
    // The stored spelling and the group are read before removal. The service is told only for
    // buddies outside kLocalGroup, under their own group.
    stored = master_.At(pos)->key;
    group = master_.At(pos)->value;
    master_.Remove(pos);
    index_.erase(FoldedName(name));
    shown_.Remove(shown_.Find(name));
    service = service_;
  }
  Changed();
  Save();
  if (group != kLocalGroup && service) service->Remove(stored, group);
  return true;
}

bool BuddyList::Presence(std::string_view name, int mode, uint32_t presenceBits) {
  bool added = true;
  {
    std::lock_guard<std::mutex> guard(lock_);
    int pos = master_.Find(name);
    // A presence for an unknown name adds it with an empty group, and the new entry is taken as
    // the last of master_. Its flags then pass through ApplyPresence, and shown_ follows.
    if (pos < 0 && !AppendLocked(name, {}, 0)) {
      added = false;
    } else {
      if (pos < 0) pos = master_.Count() - 1;
      const StringEntry* e = master_.At(pos);
      uint32_t flags = ApplyPresence(e->flags, mode, presenceBits);
      master_.Set(pos, e->key, std::nullopt, flags);
      StoreShownLocked(name, flags);
    }
  }
  if (!added) {
    Notice("*** Error adding to buddylist");
    return false;
  }
  Changed();
  return true;
}

int BuddyList::AddAccountGroup(std::string_view line) {
  // The line is "group:name,name,...". For example, "g:a,b,a" adds a and b under g with
  // kPresenceMessenger and returns 2, skipping the repeated a. Nothing is saved here.
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return 0;
  std::string_view group = line.substr(0, colon);
  std::string_view names = line.substr(colon + 1);
  int added = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    while (!names.empty()) {
      size_t comma = names.find(',');
      std::string_view name = names.substr(0, comma);
      names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
      if (!index_.count(FoldedName(name)) && AppendLocked(name, group, kPresenceMessenger)) ++added;
    }
  }
  if (added) Changed();
  return added;
}

void BuddyList::Clear() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    master_.Clear();
    index_.clear();
    shown_.Clear();
  }
  Changed();
}

BuddyLoad BuddyList::Load() {
  BuddyLoad load;
  std::string path = FilePath();
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Marked loaded before reading, so EnsureLoaded does not try again even when the path is empty
    // or the file is unreadable.
    loaded_ = true;
  }
  if (path.empty()) return load;
  // One byte past the limit is read so that ParseBuddyFile can tell the file is oversized and set
  // cut.
  std::optional<std::string> text = platform::ReadFileHead(path, kBuddyFileLimit + 1);
  if (!text) return load;
  BuddyFile file = ParseBuddyFile(*text);
  load.read = file.recognised;
  load.cut = file.cut;
  if (file.cut) {
    std::string backup = path + ".bak";
    // The full file is copied to the .bak path before any later Save rewrites it with only the
    // names that were kept.
    if (platform::CopyFileOver(path, backup)) {
      Notice("*** The buddy file " + path + " is larger than Corvelle reads; the first " +
             std::to_string(file.names.size()) + " buddies were read and the whole file is kept as " + backup);
    } else {
      Notice("*** The buddy file " + path + " is larger than Corvelle reads and could not be copied to " + backup);
    }
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    // File names are merged into the list; names already there, for example from presence, are
    // skipped.
    for (const std::string& name : file.names)
      if (!index_.count(FoldedName(name)) && AppendLocked(name, kLocalGroup, 0)) ++load.added;
  }
  if (load.added) Changed();
  return load;
}

void BuddyList::EnsureLoaded() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (loaded_) return;
  }
  Load();
}

bool BuddyList::WriteOnce(long& error) {
  // saveLock_ keeps two saves from writing the file at once. The names are copied under lock_, so
  // the list can change while the file is written.
  std::lock_guard<std::mutex> saving(saveLock_);
  std::vector<std::string> names;
  std::string path;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (const StringEntry& e : master_.Entries()) names.push_back(e.key);
    path = path_;
  }
  // With no path there is nothing to save, and that counts as success.
  if (path.empty()) return true;
  if (platform::WriteFileAtomic(path, FormatBuddyFile(names))) return true;
  error = platform::LastFileError();
  return false;
}

bool BuddyList::Save() {
  // Retries for as long as the user picks Retry. Any other answer returns false with the file
  // unwritten.
  for (;;) {
    long error = 0;
    if (WriteOnce(error)) return true;
    std::string text = platform::FileErrorText(error) + "\n[Error " + std::to_string(error) + "]\n" + FilePath();
    if (platform::Ask(text, "Error", platform::kAskRetryCancel | platform::kAskIconError) != platform::Answer::Retry)
      return false;
  }
}

std::string AddBuddyFormPath(std::string_view name) {
  // The name is URL-encoded into the query, and the group is fixed.
  return "/config/set_buddygrp?.src=&.bg=Corvelle&.bdl=" + UrlEncode(name, true) + "&.add=+Add+Friend&.done=";
}

std::string DeleteBuddyFormPath(std::string_view group, std::string_view name) {
  return "/config/set_buddygrp?.done=&.cmd=d&.src=&.bg=" + UrlEncode(group, true) + "&.bdl=" + UrlEncode(name, true) +
         "&confirm=1";
}
