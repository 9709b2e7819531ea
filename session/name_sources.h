#pragma once
// Where the name picker and name completion take their names from.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class BuddyList;
class RecentNames;
class UserList;

// The lists of names the program keeps; any may be missing.
struct NameSources {
  const BuddyList* buddies = nullptr;
  const RecentNames* recent = nullptr;
  const UserList* users = nullptr;
  // Emote names and slash commands (other parts of the program fill these).
  std::function<std::vector<std::string>()> emotes;
  std::function<std::vector<std::string>()> commands;
};

// ---- The name picker ---------------------------------------------------------

// The picker's three choices.
inline constexpr unsigned kPickBuddies = 1;
inline constexpr unsigned kPickRecent = 2;
inline constexpr unsigned kPickUsers = 4;

// The drop-down's names for the checked choices: the buddies shown in the
// buddy window, the recent names (newest first), the room's users, in that
// order; a name already offered is not offered again.
std::vector<std::string> PickerNames(const NameSources& sources, unsigned checked);
