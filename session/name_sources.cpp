/*
 * Builds the name picker's list by adding, in a fixed order, the names of each checked source that
 * is present. A later name equal by SameName to an earlier one is skipped.
 */
#include "session/name_sources.h"

#include "session/buddy_list.h"
#include "session/recent_names.h"
#include "session/string_list.h"
#include "session/user_list.h"

namespace {

// The first occurrence wins, so the order of the calls below decides which source's spelling is
// kept.
void AddNew(std::vector<std::string>& names, std::vector<std::string> more) {
  for (std::string& name : more) {
    bool known = false;
    for (const std::string& have : names) known = known || SameName(have, name);
    if (!known) names.push_back(std::move(name));
  }
}

}  // namespace

std::vector<std::string> PickerNames(const NameSources& sources, unsigned checked) {
  std::vector<std::string> names;
  if ((checked & kPickBuddies) && sources.buddies) AddNew(names, sources.buddies->ShownNames());
  if ((checked & kPickRecent) && sources.recent) {
    std::vector<std::string> recent = sources.recent->Names();
    // Reversed before adding, so the recent list's last names come first.
    AddNew(names, {recent.rbegin(), recent.rend()});
  }
  if ((checked & kPickUsers) && sources.users) AddNew(names, sources.users->Names());
  return names;
}
