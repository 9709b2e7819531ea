#pragma once
// The group ignore dialog's settings ([Options] GrpIgnList, GrpIgnVeto,
// GrpIgnDays, GrpIgnAuto), as the application record holds them.
#include <string>

#include "core/settings.h"
#include "session/group_ignore.h"

inline constexpr size_t kGroupSourceLength = 256;  // the longest source the settings keep
inline constexpr int kMaxGroupIgnoreDays = 999;

struct GroupIgnoreSettings {
  GroupIgnoreSources sources;
  int days = 30;          // "&Skip ignores that are more than" ... "days old."
  bool autoload = false;  // "&Autoload at startup"
};

GroupIgnoreSettings CurrentGroupIgnoreSettings();
// Holds the values in their ranges (sources cut to kGroupSourceLength, days
// 0..999), puts them in the application record and writes them to `ini`.
// False when the file could not be written.
bool StoreGroupIgnoreSettings(const IniFile& ini, GroupIgnoreSettings settings);
// The group lists are loaded at start-up: autoload is on and there is a list.
bool LoadsGroupIgnoreAtStart(const GroupIgnoreSettings& settings);
