#include "core/ini_recent_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/app_fixture.h"

namespace {

constexpr RecentListShape kShape = {"CustAway", 4, 10};

using IniRecentEntriesTest = AppTest;

// The list round-trips through the file; a shorter list removes the keys it
// no longer fills; a value too long in the file reads cut; other sections
// stay.
TEST_F(IniRecentEntriesTest, KeepsTheListInItsSection) {
  WriteIni("[CustAway]\r\n0=first\r\n1=0123456789abc\r\n3=last\r\n[Other]\r\n0=untouched\r\n");
  IniRecentEntries store(MainIni(), kShape);
  EXPECT_EQ(store.Read(), (std::vector<std::string>{"first", "0123456789", "", "last"}));

  ASSERT_TRUE(AddRecentEntry(store, "lunch", kShape));
  EXPECT_EQ(store.Read(), (std::vector<std::string>{"lunch", "first", "0123456789", ""}));
  EXPECT_FALSE(MainIni().HasKey("CustAway", "3"));

  ASSERT_TRUE(store.Write({"only"}));
  EXPECT_EQ(StoredRecentEntries(store), (std::vector<std::string>{"only"}));
  EXPECT_EQ(MainIni().KeyNames("CustAway"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(MainIni().ReadString("Other", "0", ""), "untouched");
}

// Whichever file write fails, the list is the previous one or the new one
// whole, never a mix; an entry the file cannot hold (a line break) writes
// nothing.
TEST_F(IniRecentEntriesTest, AFailedWriteLeavesThePreviousListWhole) {
  const std::vector<std::string> before = {"a", "b", "c"};
  const std::vector<std::string> after = {"new", "a", "b", "c"};
  for (int failing = 1; failing <= 5; ++failing) {
    SCOPED_TRACE(failing);
    WriteIni("[CustAway]\r\n0=a\r\n1=b\r\n2=c\r\n");
    IniRecentEntries store(MainIni(), kShape);
    int writes = 0;
    platform::SetFileReplaceCheck([&](const std::string&) { return ++writes != failing; });
    const bool written = AddRecentEntry(store, "new", kShape);
    platform::SetFileReplaceCheck({});
    EXPECT_EQ(StoredRecentEntries(store), written ? after : before);
  }
  WriteIni("[CustAway]\r\n0=a\r\n1=b\r\n2=c\r\n");
  IniRecentEntries store(MainIni(), kShape);
  EXPECT_FALSE(store.Write({"two\r\nlines", "x"}));
  EXPECT_EQ(StoredRecentEntries(store), before);
}

}  // namespace
