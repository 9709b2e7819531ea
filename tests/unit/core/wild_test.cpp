#include "core/wild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(FindWild, MatchesWithAndWithoutTheStar) {
  const struct {
    const char* text;
    const char* pattern;
    int at;  // -1: no match
    size_t length;
  } rows[] = {
      {"Hello <B>World</B>", "<b>", 6, 3},
      {"x<font color=red>y</font>", "<font*>", 1, 16},
      {"<b><i>", "<b*>", 0, 3},                  // the shortest stretch
      {"a&#123;b", "&#*;", 1, 6},
      {"<TR>", "<tr*>", 0, 4},
      {"> before <tr x>", "<tr*>", 9, 6},        // the tail is searched after the head only
      {"only a head <tr", "<tr*>", -1, 0},
      {"aa", "aa*a", -1, 0},                     // head and tail never overlap
      {"aXa", "a*a", 0, 3},
      {"abc", "*c", 0, 3},                       // empty head: from the start
      {"abc", "b*", 1, 1},                       // empty tail: the head alone
      {"ab*c", "a*b*c", 0, 4},                   // a second star is an ordinary byte
      {"abxc", "a*b*c", -1, 0},
      {"GR\xDC\xDF" "E", "\xFC*\xDF", 2, 2},    // umlauts fold
      {"abc", "", 0, 0},
      {"abc", "*", 0, 0},
      {"", "a", -1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " / " + row.pattern);
    size_t length = 99;
    const char* match = FindWild(row.text, row.pattern, &length);
    ASSERT_EQ(match ? match - row.text : -1, row.at);
    if (match) {
      EXPECT_EQ(length, row.length);
    }
  }
  EXPECT_NE(FindWild("abc", "B", nullptr), nullptr);  // the length is optional
}

TEST(ReplaceAll, ReplacesLeftToRightWithinCapacity) {
  const struct {
    const char* text;
    size_t capacity;
    const char* pattern;
    const char* replacement;
    int result;
    const char* expected;
  } rows[] = {
      {"a<b>c", 32, "<", "\n<", 1, "a\n<b>c"},  // the replacement holds the pattern: not searched again
      {"aaa", 32, "a", "aa", 1, "aaaaaa"},
      {"aaa", 32, "aa", "b", 1, "ba"},
      {"AbAb", 32, "b", "", 1, "AA"},
      {"x<font a>y<FONT b>z</font>", 32, "<font*>", "", 1, "xyz</font>"},
      {"&#1;&#22;!", 32, "&#*;", " ", 1, "  !"},
      {"nothing here", 32, "x", "y", 0, "nothing here"},
      {"", 1, "a", "b", 0, ""},
      {"abc", 32, "", "z", 0, "abc"},           // an empty match replaces nothing
      {"abc", 32, "*", "z", 0, "abc"},
      {"abc", 5, "b", "bb", 1, "abbc"},         // exactly fills the buffer
      {"abc", 4, "b", "bb", 2, "abc"},          // one byte short
      {"ab ab ab", 11, "ab", "xyz", 2, "xyz xyz ab"},  // stops, keeping what was done
      {"aXbX", 5, "X", "", 1, "ab"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " / " + row.pattern + " -> " + row.replacement);
    std::vector<char> buffer(row.capacity);  // exactly the capacity: a write beyond is caught
    std::memcpy(buffer.data(), row.text, std::strlen(row.text) + 1);
    EXPECT_EQ(ReplaceAll(buffer.data(), row.capacity, row.pattern, row.replacement), row.result);
    EXPECT_STREQ(buffer.data(), row.expected);
  }
}

TEST(ReplaceAll, LeavesAnUnterminatedBufferAlone) {
  std::vector<char> buffer = {'a', 'b', 'c'};
  EXPECT_EQ(ReplaceAll(buffer.data(), buffer.size(), "b", ""), 2);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abc");
  EXPECT_EQ(ReplaceAll(buffer.data(), 0, "b", ""), 2);
}

TEST(ReplaceAll, GrowsALongTextUpToTheCapacity) {
  std::vector<char> buffer(1000);
  std::string text(600, '<');
  std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
  EXPECT_EQ(ReplaceAll(buffer.data(), buffer.size(), "<", "\n<"), 2);
  // Each replacement adds one byte: 399 fit before the terminator.
  std::string expected;
  for (int i = 0; i < 399; ++i) expected += "\n<";
  expected += std::string(600 - 399, '<');
  EXPECT_EQ(std::string(buffer.data()), expected);
}

}  // namespace
