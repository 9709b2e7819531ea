// Reading "emotions.dat" into its two tables, and replacing its emote section
// while everything else stays.
#include "extras/emote_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers the key of each entry in table order; for the emote table the key is the whole stored
// line after any leading ':' is dropped, and for the word-list table it is the list's name.
std::vector<std::string> Keys(const StringList& list) {
  std::vector<std::string> keys;
  for (const StringEntry& e : list.Entries()) keys.push_back(e.key);
  return keys;
}

// Gathers the values in the same order; only word lists are checked this way, and there the value
// is the text after the ']', such as "big/small/odd".
std::vector<std::string> Values(const StringList& list) {
  std::vector<std::string> values;
  for (const StringEntry& e : list.Entries()) values.push_back(e.value);
  return values;
}

using Lines = std::vector<std::string>;

// Each case is parsed in one pass. Note that an emote line without '|' ("name]no bar") is still
// kept by the reader, while a word list needs a name and text on both sides of ']'.
TEST(EmoteFile, ReadsBothSectionsInEitherOrderAndEitherLineEnding) {
  struct Case {
    const char* what;
    std::string content;
    Lines emotes;
    Lines listNames;
    Lines listValues;
  } cases[] = {
      {"word lists first, CR LF",
       "Free text at the top\r\n%STARTLIST%\r\nadj]big/small/odd\r\n\r\n%START%\r\nhug]hugs %N|hugs %N warmly\r\n"
       ":wave]waves|waves at %N\r\n\r\nfree text after\r\n",
       {"hug]hugs %N|hugs %N warmly", "wave]waves|waves at %N"},
       {"adj"},
       {"big/small/odd"}},
      {"emotes first, LF, no final line ending",
       "%start%\nhug]a|b\n\n%startlist%\nadj]x/y\nverb]runs",
       {"hug]a|b"},
       {"adj", "verb"},
       {"x/y", "runs"}},
      {"lines without ']' and incomplete word lists are skipped",
       "%STARTLIST%\nnobracket\n]noname\nnoalts]\nok]a\n\n%START%\njust text\nname]no bar\n\n",
       {"name]no bar"},
       {"ok"},
       {"a"}},
      {"a one-character line closes the section; free text is not read",
       "hug]outside|the section\n%START%\nhug]in|side\nx\nlate]after|close\n",
       {"hug]in|side"},
       {},
       {}},
      {"a section opens only while none is open",
       "%STARTLIST%\n%START%\nadj]a/b\n\n",
       {},
       {"adj"},
       {"a/b"}},
      {"an open word at the end of a line is not an opener",
       "%START% \n%STARTLIST%x\nhug]a|b\n",
       {},
       {},
       {}},
      {"a second emote section adds to the first",
       "%START%\nhug]a|b\n\n%START%\nwave]c|d\n",
       {"hug]a|b", "wave]c|d"},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A section ends at a line shorter than two characters, so an empty line or a single "x" or
    // "-" closes it, and any text outside a section is never read.
    EmoteTables tables = ParseEmoteFile(c.content);
    EXPECT_EQ(Keys(tables.emotes), c.emotes);
    EXPECT_EQ(Keys(tables.wordLists), c.listNames);
    EXPECT_EQ(Values(tables.wordLists), c.listValues);
  }
}

// With the limit called N, `longest` is 2 + (N - 3) + 1 = N characters and is kept, while
// `tooLong` is N + 1 characters and is dropped as a whole.
TEST(EmoteFile, LinesOverTheLimitAreSkippedWhole) {
  const std::string longest = "a]" + std::string(kEmoteLineLimit - 3, 'x') + "|";
  const std::string tooLong = "b]" + std::string(kEmoteLineLimit - 2, 'x') + "|";
  ASSERT_EQ(longest.size(), kEmoteLineLimit);
  const std::string list = "l]" + std::string(kEmoteLineLimit - 1, 'y');
  EmoteTables tables =
      ParseEmoteFile("%START%\r\n" + longest + "\r\n" + tooLong + "\r\nc]after|it\r\n\r\n%STARTLIST%\r\n" + list + "\r\n");
  // The over-long line is not cut into pieces that would read as lines of their own.
  EXPECT_EQ(Keys(tables.emotes), (Lines{longest, "c]after|it"}));
  // The list line is 2 + (N - 1) = N + 1 characters, one over the limit, so no word list survives.
  EXPECT_TRUE(Keys(tables.wordLists).empty());
}

// The name ends at the first ']' only, and a line with no ']' is its own name, so "]x|y" has an
// empty name.
TEST(EmoteFile, NameIsTheTextBeforeTheFirstBracket) {
  EXPECT_EQ(EmoteName("hug]a]b|c"), "hug");
  EXPECT_EQ(EmoteName("]x|y"), "");
  EXPECT_EQ(EmoteName("no bracket"), "no bracket");
}

// The new block is always written with CR LF endings and closed by an empty line. The text around
// it keeps its own endings, and a section that runs to the end of the file without a closing line
// is replaced to its end.
TEST(EmoteFile, SavingReplacesOnlyTheEmoteSection) {
  const Lines saved = {"hug]hugs|hugs %N", "new]is new|greets %N"};
  const std::string written = "%START%\r\nhug]hugs|hugs %N\r\nnew]is new|greets %N\r\n\r\n";
  struct Case {
    const char* what;
    std::string before;
    std::string expected;
  } cases[] = {
      {"word lists before the emotes", "Top\n%STARTLIST%\nadj]a/b\n\n%START%\nold]x|y\n\n",
       "Top\n%STARTLIST%\nadj]a/b\n\n" + written},
      {"word lists after the emotes", "%START%\r\nold]x|y\r\n\r\n%STARTLIST%\r\nadj]a/b\r\nverb]c\r\n\r\nnotes\r\n",
       written + "%STARTLIST%\r\nadj]a/b\r\nverb]c\r\n\r\nnotes\r\n"},
      {"word lists on both sides, emotes at the end without a closing line",
       "%STARTLIST%\nadj]a/b\n\n%START%\nold]x|y\nolder]z|w", "%STARTLIST%\nadj]a/b\n\n" + written},
      {"emotes closed by a one-character line, then word lists",
       "%START%\nold]x|y\n-\n%startlist%\nadj]a\n", written + "%startlist%\nadj]a\n"},
      {"a later emote section is taken into the first",
       "%START%\nold]x|y\n\nmiddle\n%STARTLIST%\nadj]a\n\n%START%\nlater]p|q\n\ntail\n",
       written + "middle\n%STARTLIST%\nadj]a\n\ntail\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The result is empty when the content has no emote section that can be replaced.
    auto result = ReplaceEmoteSection(c.before, saved);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.expected);
    // Read back, the file holds the saved emotes and every word list it had.
    EXPECT_EQ(Keys(ParseEmoteFile(*result).emotes), saved);
    // The word lists are compared with those read from the old content, so saving must leave every
    // list exactly as it was.
    EXPECT_EQ(Keys(ParseEmoteFile(*result).wordLists), Keys(ParseEmoteFile(c.before).wordLists));
  }
}

TEST(EmoteFile, SavedEmotesReadBackAsTheSame) {
  // The reader drops one leading ':', and a line shorter than 2 characters
  // would close the section: such emotes are written with a ':' before them.
  const Lines emotes = {"]", ":x]y|z", "::]|", "hug]a|b", "]|"};
  // Here "]" is under two characters and ":x]y|z" and "::]|" begin with ':', so each gets one more
  // ':' in front, while "]|" has two characters and no colon and is written as it is.
  auto saved = ReplaceEmoteSection("%START%\n\n", emotes);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, "%START%\r\n:]\r\n::x]y|z\r\n:::]|\r\nhug]a|b\r\n]|\r\n\r\n");
  EXPECT_EQ(Keys(ParseEmoteFile(*saved).emotes), emotes);
  // A line that is no emote is left out.
  EXPECT_EQ(ReplaceEmoteSection("%START%\n", {"", "x", "hug]a|b"}), "%START%\r\nhug]a|b\r\n\r\n");
}

// The lines of the emote sections that the tables leave out stay in the file
// as they stand, after the saved emotes; the tables read back the same.
TEST(EmoteFile, SavingKeepsTheLinesTheTablesLeaveOut) {
  // The line is 5 + N + 2 characters, well over the limit, so the tables drop it, yet the save
  // must still keep it.
  const std::string tooLong = "long]" + std::string(kEmoteLineLimit, 'x') + "|y";
  const Lines saved = {"hug]a|b"};
  struct Case {
    const char* what;
    std::string before;
    std::string expected;
  } cases[] = {
      {"a line too long", "%START%\n" + tooLong + "\nold]x|y\n\n",
       "%START%\r\nhug]a|b\r\n" + tooLong + "\n\r\n"},
      {"a line without ']'", "%START%\r\njust a note\r\n:another\r\nold]x|y\r\n\r\n",
       "%START%\r\nhug]a|b\r\njust a note\r\n:another\r\n\r\n"},
      {"from a later section, and a last line without its ending",
       "%START%\nold]x|y\n\nfree\n%START%\nnote one\nlater]p|q\nnote two",
       "%START%\r\nhug]a|b\r\nnote one\nnote two\r\n\r\nfree\n"},
      {"word-list lines are not emote lines", "%STARTLIST%\nnote\n\n%START%\nold]x|y\n\n",
       "%STARTLIST%\nnote\n\n%START%\r\nhug]a|b\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = ReplaceEmoteSection(c.before, saved);
    ASSERT_TRUE(result);
    // Kept lines follow the saved emotes with their original endings, and only a last line that
    // had no ending gets "\r\n" before the closing empty line.
    EXPECT_EQ(*result, c.expected);
    EXPECT_EQ(Keys(ParseEmoteFile(*result).emotes), saved);
    // Saved again, nothing more changes.
    EXPECT_EQ(ReplaceEmoteSection(*result, saved), *result);
  }
}

// Saving fails when there is no emote section, when "%START%" only shows up inside a word-list
// section that was never closed, or when the opener does not stand alone at the start of a line.
TEST(EmoteFile, SavingNeedsAnEmoteSection) {
  for (const char* content : {"", "free text\n", "%STARTLIST%\nadj]a/b\n%START%\nhug]a|b\n", "x%START%\n"}) {
    SCOPED_TRACE(content);
    EXPECT_FALSE(ReplaceEmoteSection(content, {"hug]a|b"}));
  }
}

}  // namespace
