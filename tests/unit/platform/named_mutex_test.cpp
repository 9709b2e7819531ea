/*
 * Checks that a name can be held by one NamedMutex at a time: Create on a held name fails and
 * leaves that object not holding, a different name is unaffected, and the name becomes free again
 * after Release or when its holder is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/threads.h"

namespace {

TEST(NamedMutex, OneHolderAtATime) {
  std::string name = "Corvelle:test-" + std::to_string(platform::PerfCounter());
  platform::NamedMutex first, second, other;
  ASSERT_TRUE(first.Create(name));
  EXPECT_TRUE(first.Held());
  EXPECT_FALSE(second.Create(name)) << "the name is taken";
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(other.Create(name + "-other"));
  first.Release();
  EXPECT_TRUE(second.Create(name)) << "free again once released";
}

TEST(NamedMutex, ReleasedWhenTheHolderGoes) {
  std::string name = "Corvelle:scoped-" + std::to_string(platform::PerfCounter());
  {
    platform::NamedMutex scoped;
    ASSERT_TRUE(scoped.Create(name));
  }
  platform::NamedMutex again;
  EXPECT_TRUE(again.Create(name));
}

}  // namespace
