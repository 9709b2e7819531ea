/*
 * Tests StringList, an ordered list of key, value and number entries addressed by position, and
 * the name helpers that fold ASCII letters only. Sample gives keys that differ only in case or
 * length, so each search shows whether it honours case folding, the start position and whole-key
 * matching. Positions out of range make Get, Set and Remove fail and leave the list as it was.
 */
#include "session/string_list.h"

#include <gtest/gtest.h>

namespace {

// Positions 0 and 2 hold the same key in different case, and "Ann" at 3 is a prefix of both. So
// Find's whole-key match and FindPrefix's prefix match give different answers.
StringList Sample() {
  StringList list;
  list.Append("Anna", "a", 1);
  list.Append("bob", "", 2);
  list.Append("ANNA", "second", 3);
  list.Append("Ann", "x", 4);
  return list;
}

TEST(StringList, AppendReturnsThePosition) {
  StringList list;
  EXPECT_EQ(list.Append("one"), 0);
  EXPECT_EQ(list.Append("two", "v", 7), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(*list.Get(1), (StringEntry{"two", "v", 7}));
}

TEST(StringList, FindByCaseAndStart) {
  struct Case {
    const char* key;
    int start;
    bool ignoreCase;
    int expected;
  } cases[] = {
      {"anna", 0, true, 0},   {"anna", 1, true, 2},    {"anna", 3, true, -1}, {"anna", 0, false, -1},
      {"ANNA", 0, false, 2},  {"Ann", 0, true, 3},     {"An", 0, true, -1},   {"bob", -1, true, -1},
      {"bob", 99, true, -1},  {"", 0, true, -1},
  };
  // Find matches whole keys only, so "An" finds nothing. It searches from start onward and gives
  // -1 for a negative or past-the-end start or an empty key.
  StringList list = Sample();
  for (const Case& c : cases)
    EXPECT_EQ(list.Find(c.key, c.start, c.ignoreCase), c.expected) << c.key << " from " << c.start;
}

TEST(StringList, FindPrefixFoldsOnlyAsciiLetters) {
  StringList list = Sample();
  list.Append("\xC4rger");  // upper-case a-umlaut: not folded
  EXPECT_EQ(list.FindPrefix("an"), 0);
  EXPECT_EQ(list.FindPrefix("an", 1), 2);
  EXPECT_EQ(list.FindPrefix("BO"), 1);
  // An empty prefix matches the first entry.
  EXPECT_EQ(list.FindPrefix(""), 0);
  EXPECT_EQ(list.FindPrefix("\xE4r"), -1);
  EXPECT_EQ(list.FindPrefix("\xC4r"), 4);
  EXPECT_EQ(list.FindPrefix("annax"), -1);
}

TEST(StringList, GetSetRemoveRejectBadPositions) {
  StringList list = Sample();
  EXPECT_FALSE(list.Get(-1));
  EXPECT_FALSE(list.Get(4));
  EXPECT_FALSE(list.Set(4, "k", "v", 0));
  EXPECT_FALSE(list.Remove(-1));
  EXPECT_EQ(list.Count(), 4);

  EXPECT_TRUE(list.Set(1, "Bobby", std::nullopt, 9));  // keep the value
  EXPECT_EQ(*list.Get(1), (StringEntry{"Bobby", "", 9}));
  EXPECT_TRUE(list.Set(0, "Anna", "new", 0));
  EXPECT_EQ(list.Get(0)->value, "new");

  EXPECT_TRUE(list.Remove(0));  // later entries move up
  EXPECT_EQ(list.Get(0)->key, "Bobby");
  // After the removal "Ann" has moved from 3 to 2. Find without arguments ignores case, since
  // "ann" matches it.
  EXPECT_EQ(list.Find("ann"), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(NameOrder, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(SameName("BoB_1", "bob_1"));
  EXPECT_FALSE(SameName("bob", "bob "));
  EXPECT_TRUE(NameLess("alice", "Bob"));
  EXPECT_TRUE(NameLess("Bob", "bobby"));
  // Neither case of the same name is less than the other, so NameLess is a strict order on folded
  // names.
  EXPECT_FALSE(NameLess("BOB", "bob"));
  EXPECT_FALSE(NameLess("bob", "BOB"));
  EXPECT_TRUE(NameLess("_x", "a"));  // '_' (95) sorts before the folded 'a' (97)
  EXPECT_EQ(FoldedName("MiXeD_\xC4Z"), "mixed_\xC4z");
  EXPECT_TRUE(StartsWithName("Robert", "ROB"));
  EXPECT_FALSE(StartsWithName("Ro", "Rob"));
}

}  // namespace
