/*
 * Checks WithRecentEntry, the pure rule that puts a new entry at the top of a recent list, and
 * AddRecentEntry, which applies it through an in-memory store. The cases show that the shape
 * {"Recent", 4, 10} allows at most 4 entries, each cut to 10 bytes.
 */
#include "core/recent_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_recent_entries.h"

namespace {

constexpr RecentListShape kShape = {"Recent", 4, 10};

using List = std::vector<std::string>;

TEST(RecentEntries, TheNewEntryGoesOnTop) {
  struct Case {
    const char* what;
    List old;
    const char* entry;
    List result;
  } cases[] = {
      {"empty", {}, "lunch", {"lunch"}},
      {"on top", {"a", "b"}, "c", {"c", "a", "b"}},
      {"already there: moves up, once", {"a", "lunch", "b"}, "lunch", {"lunch", "a", "b"}},
      {"case does not count", {"a", "LUNCH", "b"}, "Lunch", {"Lunch", "a", "b"}},
      {"umlauts fold too", {"\xE4rger", "b"}, "\xC4RGER", {"\xC4RGER", "b"}},
      {"empty ones go", {"", "a", "b"}, "c", {"c", "a", "b"}},
      {"the oldest goes", {"a", "b", "c", "d"}, "e", {"e", "a", "b", "c"}},
      {"only the first most - 1 are read", {"a", "b", "c", "e"}, "e", {"e", "a", "b", "c"}},
      {"entries are cut", {"0123456789abc"}, "abcdefghijXYZ", {"abcdefghij", "0123456789"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the "only the first most - 1" case, the old "e" sits at index 3, past the 3 entries that
    // are read, so it is dropped as the oldest rather than matched as a duplicate.
    EXPECT_EQ(WithRecentEntry(c.old, c.entry, kShape), c.result);
  }
}

TEST(RecentEntries, AddingThroughTheStore) {
  MemoryRecentEntries store(kShape);
  // Empty keys are skipped when the store is read. "A" is only a case variant of "a", and it does
  // not survive the rewrite.
  store.keys = {"a", "", "b", "A"};
  EXPECT_EQ(StoredRecentEntries(store), (List{"a", "b", "A"}));
  ASSERT_TRUE(AddRecentEntry(store, "b", kShape));
  EXPECT_EQ(StoredRecentEntries(store), (List{"b", "a"}));
  // When a write fails, AddRecentEntry returns false and the stored list is left unchanged.
  store.failWrites = true;
  EXPECT_FALSE(AddRecentEntry(store, "c", kShape));
  EXPECT_EQ(StoredRecentEntries(store), (List{"b", "a"}));
}

}  // namespace
