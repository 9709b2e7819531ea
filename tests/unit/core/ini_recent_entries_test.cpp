#include "core/ini_recent_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/app_fixture.h"

namespace {

constexpr RecentListShape kShape = {"CustAway", 4, 10};

using IniRecentEntriesTest = AppTest;

// The list round-trips through the file; a shorter list removes the keys it
// no longer fills; a value too long in the file reads cut.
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

}  // namespace
