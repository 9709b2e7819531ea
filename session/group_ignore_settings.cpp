/*
 * Moves the group ignore settings between the application record, a GroupIgnoreSettings value and
 * the ini file. Store clamps the values before setting the record, so the record and the file
 * receive the same values.
 */
#include "session/group_ignore_settings.h"

#include <algorithm>

#include "core/app_record.h"

GroupIgnoreSettings CurrentGroupIgnoreSettings() {
  GroupIgnoreSettings settings;
  settings.sources.list = App().grpIgnList.str();
  settings.sources.veto = App().grpIgnVeto.str();
  settings.days = App().options.GrpIgnDays;
  settings.autoload = App().options.GrpIgnAuto != 0;
  return settings;
}

bool StoreGroupIgnoreSettings(const IniFile& ini, GroupIgnoreSettings settings) {
  // Only shortens: a source of 300 bytes keeps its first 256.
  settings.sources.list.resize(std::min(settings.sources.list.size(), kGroupSourceLength));
  settings.sources.veto.resize(std::min(settings.sources.veto.size(), kGroupSourceLength));
  // For example, 1200 becomes 999 and -5 becomes 0.
  settings.days = std::clamp(settings.days, 0, kMaxGroupIgnoreDays);
  App().grpIgnList = settings.sources.list;
  App().grpIgnVeto = settings.sources.veto;
  App().options.GrpIgnDays = settings.days;
  App().options.GrpIgnAuto = settings.autoload ? 1 : 0;
  bool written = ini.WriteString("Options", "GrpIgnList", settings.sources.list);
  // Each write runs before the "&& written" test, so later keys are still written after an earlier
  // failure.
  written = ini.WriteString("Options", "GrpIgnVeto", settings.sources.veto) && written;
  written = ini.WriteInt("Options", "GrpIgnDays", settings.days) && written;
  return ini.WriteInt("Options", "GrpIgnAuto", settings.autoload ? 1 : 0) && written;
}

bool LoadsGroupIgnoreAtStart(const GroupIgnoreSettings& settings) {
  // Autoload with an empty list loads nothing.
  return settings.autoload && !settings.sources.list.empty();
}
