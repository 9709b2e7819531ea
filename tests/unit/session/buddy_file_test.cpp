/*
 * Tests the buddy list's text form. ParseBuddyFile turns file text into a BuddyFile holding
 * whether the header was recognised, the names kept, and whether reading was cut short.
 * FormatBuddyFile writes names back in the same CRLF layout, so the two round-trip. Reading needs
 * the exact "[buddy]" first line. It takes the text after the first '=' of each line, skips lines
 * that are blank, keyless, over 32 characters or contain control bytes, and drops repeats
 * regardless of case. A later section header ends the list. Cutting shows up when the name count
 * passes kMaxBuddies or the text passes kBuddyFileLimit.
 */
#include "session/buddy_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(BuddyFile, Reading) {
  // Each case pairs raw text with the expected header verdict and names. None is large enough to
  // set `cut`, which every row checks stays false.
  struct Case {
    const char* what;
    std::string text;
    bool recognised;
    Names names;
  } cases[] = {
      {"our own form", "[buddy]\r\n0=alice\r\n1=Bob\r\n\r\n", true, {"alice", "Bob"}},
      {"LF endings, no last ending", "[buddy]\n0=alice\n1=bob", true, {"alice", "bob"}},
      {"first line in another case", "[Buddy]\r\n0=alice\r\n", false, {}},
      {"no header", "0=alice\r\n", false, {}},
      {"empty file", "", false, {}},
      {"header only", "[buddy]", true, {}},
      {"header with blanks", "[buddy] \r\n0=alice\r\n", false, {}},
      {"cut at the first =", "[buddy]\r\nx=a=b\r\n", true, {"a=b"}},
      {"any key", "[buddy]\r\nfoo=alice\r\n=bob\r\n", true, {"alice", "bob"}},
      {"blank and junk lines are skipped", "[buddy]\r\n0=alice\r\n\r\njunk\r\n2=\r\n3=carol\r\n", true,
       {"alice", "carol"}},
      {"another section ends the list", "[buddy]\r\n0=alice\r\n[other]\r\nk=v\r\n", true, {"alice"}},
      {"repeats are dropped", "[buddy]\r\n0=alice\r\n1=ALICE\r\n2=bob\r\n", true, {"alice", "bob"}},
      {"32 characters pass, 33 do not",
       "[buddy]\r\n0=" + std::string(32, 'a') + "\r\n1=" + std::string(33, 'b') + "\r\n", true,
       {std::string(32, 'a')}},
      {"control bytes", std::string("[buddy]\r\n0=a\tb\r\n1=c\0d\r\n2=ok\r\n", 29), true, {"ok"}},
      {"lone CR stays inside no name", "[buddy]\r\n0=a\rb\r\n", true, {}},
      {"high bytes are names", "[buddy]\r\n0=J\xF6rg\r\n", true, {"J\xF6rg"}},
  };
  for (const Case& c : cases) {
    BuddyFile file = ParseBuddyFile(c.text);
    EXPECT_EQ(file.recognised, c.recognised) << c.what;
    EXPECT_EQ(file.names, c.names) << c.what;
    EXPECT_FALSE(file.cut) << c.what;
  }
}

TEST(BuddyFile, WritingAndReadingBack) {
  Names names = {"alice", "Bob_2", "carol.x"};
  std::string text = FormatBuddyFile(names);
  // The layout is the header, one "index=name" line per name counted from 0, and then a blank
  // line. An empty list still gets the header and the blank line.
  EXPECT_EQ(text, "[buddy]\r\n0=alice\r\n1=Bob_2\r\n2=carol.x\r\n\r\n");
  EXPECT_EQ(ParseBuddyFile(text).names, names);
  EXPECT_EQ(FormatBuddyFile({}), "[buddy]\r\n\r\n");
}

TEST(BuddyFile, TooManyNamesAreCut) {
  Names names;
  // This builds five names past the limit. Parsing keeps the first kMaxBuddies in file order and
  // flags the cut, so the last name kept is "b" followed by kMaxBuddies - 1.
  for (size_t i = 0; i < kMaxBuddies + 5; ++i) names.push_back("b" + std::to_string(i));
  BuddyFile file = ParseBuddyFile(FormatBuddyFile(names));
  EXPECT_TRUE(file.cut);
  ASSERT_EQ(file.names.size(), kMaxBuddies);
  EXPECT_EQ(file.names.back(), "b" + std::to_string(kMaxBuddies - 1));
}

TEST(BuddyFile, TooLongTextIsReadToItsLastWholeLine) {
  std::string text = "[buddy]\r\n";
  int count = 0;
  // Lines are added until the text reaches kBuddyFileLimit, so the final line ends at or past the
  // limit. `count` ends as the number of lines written.
  for (; text.size() < kBuddyFileLimit; ++count)
    text += std::to_string(count) + "=name" + std::to_string(count) + "\r\n";
  // The limit falls inside some line: that line must not be read in part.
  BuddyFile file = ParseBuddyFile(text);
  EXPECT_TRUE(file.cut);
  ASSERT_FALSE(file.names.empty());
  std::string last = file.names.back();
  // Names are "name<n>", so substr(4) yields n. The kept names must run 0..n with no gap.
  int lastNumber = std::stoi(last.substr(4));
  EXPECT_LT(lastNumber, count);
  EXPECT_EQ(file.names.size(), static_cast<size_t>(lastNumber + 1));
  // Here, lineEnd indexes the '=' of the last kept line. Adding the name's length plus 3 bytes for
  // '=' and CRLF gives the position just past that line, which must lie within the limit.
  size_t lineEnd = text.find("=" + last + "\r\n");
  EXPECT_LE(lineEnd + last.size() + 3, kBuddyFileLimit);
}

}  // namespace
