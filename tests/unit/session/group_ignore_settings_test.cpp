// The group ignore dialog's settings: held in range, kept in the record and
// the settings file, and the start-up load decided from them.
#include "session/group_ignore_settings.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "tests/support/app_fixture.h"

namespace {

class GroupIgnoreSettingsTest : public AppTest {};

TEST_F(GroupIgnoreSettingsTest, StoresWhatTheDialogShowsWithinItsLimits) {
  struct Case {
    const char* what;
    std::string list;
    int days;
    std::string wantList;
    int wantDays;
  };
  // Each case stores a source and days: a 400-character source is cut to kGroupSourceLength, 1000
  // days become kMaxGroupIgnoreDays and -3 days become 0.
  const Case cases[] = {
      {"plain", "http://lists.example/lame.txt", 14, "http://lists.example/lame.txt", 14},
      {"long source", std::string(400, 'p'), 1000, std::string(kGroupSourceLength, 'p'), kMaxGroupIgnoreDays},
      {"negative days", "C:\\lame.txt", -3, "C:\\lame.txt", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupIgnoreSettings settings;
    // The veto source goes in unchanged every time, so only the list and the days show the limits.
    settings.sources = {c.list, "veto.txt"};
    settings.days = c.days;
    settings.autoload = true;
    ASSERT_TRUE(StoreGroupIgnoreSettings(IniFile(Ini()), settings));
    // Reads back what the store kept, so it sees the clamped values.
    GroupIgnoreSettings now = CurrentGroupIgnoreSettings();
    EXPECT_EQ(now.sources.list, c.wantList);
    EXPECT_EQ(now.sources.veto, "veto.txt");
    EXPECT_EQ(now.days, c.wantDays);
    EXPECT_TRUE(now.autoload);
    IniFile ini(Ini());
    // The file read allows 1024 characters, more than the 400-character case, so a cut seen here
    // was made by the store.
    EXPECT_EQ(ini.ReadString("Options", "GrpIgnList", "", 1024), c.wantList);
    EXPECT_EQ(ini.ReadInt("Options", "GrpIgnDays", -1), c.wantDays);
    EXPECT_EQ(ini.ReadInt("Options", "GrpIgnAuto", -1), 1);
  }
}

TEST_F(GroupIgnoreSettingsTest, LoadsAtStartOnlyWithAutoloadAndAList) {
  GroupIgnoreSettings settings;
  EXPECT_FALSE(LoadsGroupIgnoreAtStart(settings));
  settings.autoload = true;
  EXPECT_FALSE(LoadsGroupIgnoreAtStart(settings)) << "nothing to load";
  settings.sources.list = "lame.txt";
  EXPECT_TRUE(LoadsGroupIgnoreAtStart(settings));
  settings.autoload = false;
  EXPECT_FALSE(LoadsGroupIgnoreAtStart(settings));
}

}  // namespace
