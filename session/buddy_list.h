#pragma once
// The buddy list: the master list of the user's buddies (key the name, value
// the buddy's group on the service or "-local-" for one kept only on this
// computer, flags the presence bits of buddy_presence.h) and the display list,
// the subset the buddy window shows under [Options] ShowBuddyMode. The master
// list is kept in the buddy file (buddy_file.h).
//
// The chat session thread reports presence while the user-interface thread
// adds, deletes and draws, so every operation takes the list's lock; file I/O,
// questions, the service and the views run outside it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "session/list_observers.h"
#include "session/string_list.h"

inline constexpr std::string_view kLocalGroup = "-local-";
// The group buddies are added to on the service.
inline constexpr std::string_view kServiceGroup = "Corvelle";

// The buddy list kept by the chat service. Add and Remove may block (an HTTP
// request on a worker); they are called without any list lock held.
class BuddyService {
 public:
  virtual ~BuddyService() = default;
  virtual void Add(std::string_view name, std::string_view group) = 0;
  virtual void Remove(std::string_view name, std::string_view group) = 0;
};

enum class BuddyAdd {
  Added,         // a new buddy
  AlreadyBuddy,  // it was one already (the service is still asked)
  Refused,       // not a listable name (empty, over 32 characters, control bytes)
};

struct BuddyLoad {
  bool read = false;  // the file exists and begins with "[buddy]"
  int added = 0;      // names that were not buddies yet
  bool cut = false;   // the file was larger than the list reads
};

class BuddyList {
 public:
  explicit BuddyList(std::string filePath = {});
  BuddyList(const BuddyList&) = delete;
  BuddyList& operator=(const BuddyList&) = delete;

  void SetFilePath(std::string path);
  std::string FilePath() const;
  void SetNotices(ListNotices* notices);
  void SetService(BuddyService* service);
  // Views (the buddy window, the user list) are told of every change.
  void AddView(std::shared_ptr<ListView> view);
  void RemoveView(const ListView* view);

  // ---- Lookups (any thread) -------------------------------------------------

  // Case-insensitive (A-Z folded) lookup in the master list.
  bool IsBuddy(std::string_view name) const;
  std::optional<StringEntry> Find(std::string_view name) const;
  std::vector<StringEntry> Buddies() const;  // the master list
  std::vector<StringEntry> Shown() const;    // the display list
  // Master-list names that begin with `prefix` (A-Z folded), in list order.
  std::vector<std::string> NamesWithPrefix(std::string_view prefix) const;
  std::vector<std::string> ShownNames() const;

  // ---- The display filter ---------------------------------------------------

  int ShowMode() const;
  // Stores the [Options] ShowBuddyMode bits and refilters the display list
  // (it does not write the settings file).
  void SetShowMode(int mode);

  // ---- Changes --------------------------------------------------------------

  // Adds a buddy: a name not yet a buddy is appended with "-local-", the file
  // is saved; then with `localOnly` the line "Adding buddy '%s' only to local"
  // is written, else the service is asked to add it to the group "Corvelle".
  BuddyAdd AddBuddy(std::string_view name, bool localOnly);
  // Deletes a buddy from both lists and saves the file; a buddy whose group is
  // not "-local-" is also removed from that group on the service. False when
  // the name is not a buddy.
  bool DeleteBuddy(std::string_view name);
  // A status update from the buddy status handler (the caller adds
  // kPresenceMessenger to `presenceBits`): the buddy is found or appended
  // (with no group), its flags updated by ApplyPresence, and its display row
  // stored or removed by the filter. False (with "*** Error adding to
  // buddylist") when a new buddy could not be added: a name that is not
  // listable, or a list already holding kMaxBuddies.
  bool Presence(std::string_view name, int mode, uint32_t presenceBits);
  // The account reply's buddy section at login: "group:name,name,...". Names
  // not yet buddies are appended with that group and kPresenceMessenger.
  // Returns the number added; a line without ":" adds nothing.
  int AddAccountGroup(std::string_view line);
  // Empties both lists (a new login), leaving the file alone.
  void Clear();

  // ---- The file --------------------------------------------------------------

  // Reads the buddy file; each name not yet a buddy is appended with
  // "-local-" and flags 0. A file larger than the list reads is copied to
  // "<file>.bak" first (and a line says so), so that the next save, which
  // writes only what was read, loses nothing. A missing or unrecognised file
  // leaves the list as it is.
  BuddyLoad Load();
  // Load() the first time only.
  void EnsureLoaded();
  // Rewrites the buddy file from the master list through a temporary file, so
  // a failed save leaves the old file whole. On failure the Retry/Cancel box
  // shows the system's error text, "[Error %ld]" and the path; Retry tries
  // again. True when the file was written.
  bool Save();

 private:
  // With lock_ held.
  bool AppendLocked(std::string_view name, std::string_view group, uint32_t flags);
  void RefilterLocked();
  void StoreShownLocked(std::string_view name, uint32_t flags);
  void Changed() const;
  void Notice(const std::string& line) const;
  bool WriteOnce(long& error);

  mutable std::mutex lock_;
  StringList master_;
  std::unordered_set<std::string> index_;  // the master list's folded names, for IsBuddy
  StringList shown_;
  int showMode_;
  bool loaded_ = false;
  std::string path_;
  ListNotices* notices_ = nullptr;
  BuddyService* service_ = nullptr;
  std::vector<std::shared_ptr<ListView>> views_;
  std::mutex saveLock_;  // one save at a time, so the last one holds the latest list
};

// The paths of the service's buddy-group form (YCHT), the name URL-encoded:
// adding to the group "Corvelle" and deleting from `group`.
std::string AddBuddyFormPath(std::string_view name);
std::string DeleteBuddyFormPath(std::string_view group, std::string_view name);
