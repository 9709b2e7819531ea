// The identities list against a long or hostile account reply: a bounded list
// whose section is written in one write.
#include "protocol/identities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/files.h"
#include "tests/support/app_fixture.h"

namespace {

class IdentitiesTest : public AppTest {
 protected:
  void TearDown() override {
    platform::SetFileReplaceCheck(nullptr);
    AppTest::TearDown();
  }
};

TEST_F(IdentitiesTest, AReplyOfThousandsOfNamesFillsTheListOnlyToItsLimit) {
  IdentityList list;
  for (int i = 0; i < 26000; ++i) list.Add("name" + std::to_string(i));
  ASSERT_EQ(list.Names().size(), kMaxIdentities);
  EXPECT_EQ(list.Names().back(), "name" + std::to_string(kMaxIdentities - 1));
  EXPECT_TRUE(list.Contains("NAME0"));
  EXPECT_FALSE(list.Contains("name" + std::to_string(kMaxIdentities)));
  EXPECT_FALSE(list.Add("one_more"));
  list.Clear();
  EXPECT_TRUE(list.Add("one_more"));
}

TEST_F(IdentitiesTest, NamesTheSectionCannotHoldAreRefused) {
  IdentityList list;
  for (const char* name : {"tab\there", "line\nfeed", "cr\r", "bell\a"}) EXPECT_FALSE(list.Add(name)) << name;
  EXPECT_TRUE(list.Names().empty());
}

// The section is written whole in one write; a failed write leaves the
// previous section as it was.
TEST_F(IdentitiesTest, TheSectionIsSavedInOneWrite) {
  IdentityList list;
  for (size_t i = 0; i < kMaxIdentities; ++i) list.Add("id" + std::to_string(i));
  int writes = 0;
  platform::SetFileReplaceCheck([&](const std::string&) {
    ++writes;
    return true;
  });
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(writes, 1);
  IdentityList loaded;
  loaded.Load();
  EXPECT_EQ(loaded.Names(), list.Names());

  IdentityList other;
  other.Add("someone_else");
  platform::SetFileReplaceCheck([](const std::string&) { return false; });
  EXPECT_FALSE(other.Save());
  platform::SetFileReplaceCheck(nullptr);
  loaded.Load();
  EXPECT_EQ(loaded.Names(), list.Names());
}

}  // namespace
