#pragma once
// The name picker: a small dialog with a name box (at most 32 characters)
// whose drop-down offers names from the buddies, the recent names or the
// room's users, as the three choices "&Buddies", "&Recent" and "&Userlist"
// say. Changing a choice keeps what was typed.
#include <windows.h>

#include <optional>
#include <string>

#include "session/name_sources.h"

inline constexpr int kPickerNameId = 1001;
inline constexpr int kPickerBuddiesId = 1002;
inline constexpr int kPickerRecentId = 1003;
inline constexpr int kPickerUsersId = 1004;

// Runs the picker modally over `owner`, titled `title`, with `initial` in the
// name box and the choices `checked` (kPick* bits). The chosen name, or
// nothing when the user cancels or leaves the box empty.
std::optional<std::string> PickName(HWND owner, const NameSources& sources, const std::string& title,
                                    const std::string& initial = {}, unsigned checked = kPickBuddies);
