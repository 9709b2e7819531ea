// An emote made into a line: self and person texts, the gender groups, the
// word lists and their random words, the macros and the target's name.
#include "extras/emote_expansion.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "session/macro_expander.h"
#include "session/replacement_list.h"
#include "tests/unit/extras/emote_test_support.h"

namespace {

class EmoteExpansionTest : public ::testing::Test {
 protected:
  ExpandedEmote Expand(const std::string& file, std::string_view name, std::string_view target, int gender = kGenderMale,
                       uint32_t seed = 1) {
    tables_ = ParseEmoteFile(file);
    Mt19937 random(seed);
    return ExpandEmote(name, target, EmoteExpansion{tables_, gender, random, macros_});
  }
  std::string Text(const std::string& file, std::string_view name, std::string_view target, int gender = kGenderMale,
                   uint32_t seed = 1) {
    ExpandedEmote e = Expand(file, name, target, gender, seed);
    EXPECT_EQ(e.result, EmoteResult::Done) << file;
    return e.text;
  }

  ReplacementList replacements_;
  CancellingSources sources_;
  MacroExpander macros_ = MacrosForComposer(replacements_, sources_);
  EmoteTables tables_;
};

std::string Emotes(const std::string& lines, const std::string& lists = "") {
  return "%STARTLIST%\r\n" + lists + "\r\n\r\n%START%\r\n" + lines + "\r\n\r\n";
}

TEST_F(EmoteExpansionTest, SelfAndPersonTextsAndTheTarget) {
  const std::string file = Emotes("Hug]hugs %N|hugs %N tightly, %N!\r\nhugger]x|y");
  struct Case {
    const char* name;
    const char* target;
    const char* expected;
  } cases[] = {
      {"hug", "", "hugs everyone"},
      {"HUG", "bob", "hugs bob tightly, bob!"},
      {"hugger", "", "x"},  // the first line that begins with the name AND ']'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(file, c.name, c.target), c.expected);
  }
}

TEST_F(EmoteExpansionTest, UnusableLinesAreNoSuchEmote) {
  struct Case {
    const char* what;
    std::string file;
    const char* name;
  } cases[] = {
      {"no such name", Emotes("hug]a|b"), "wave"},
      {"a prefix of a name", Emotes("hugs]a|b"), "hug"},
      {"a line without '|'", Emotes("hug]hugs everyone"), "hug"},
      {"a '|' only before the ']'", Emotes("hug|x]hugs"), "hug|x"},
      {"the first line of the name has no '|', a later one does", Emotes("hug]broken\r\nhug]a|b"), "hug"},
      {"no file", "", "hug"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* target : {"", "bob"}) EXPECT_EQ(Expand(c.file, c.name, target).result, EmoteResult::NoSuchEmote);
  }
}

TEST_F(EmoteExpansionTest, GenderGroups) {
  struct Case {
    const char* group;
    int gender;
    const char* expected;
  } cases[] = {
      {"%S[his/her]", kGenderMale, "waves his hand"},
      {"%S[his/her]", kGenderUnset, "waves his hand"},
      {"%S[his/her]", kGenderFemale, "waves her hand"},
      {"%S[his/her]", kGenderNeuter, "waves its hand"},
      {"%S[his]", kGenderFemale, "waves his hand"},  // fewer alternatives: the last one reached
      {"%S[his/her/its]", kGenderFemale, "waves her hand"},
      {"%S[]", kGenderFemale, "waves  hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " gender " + std::to_string(c.gender));
    EXPECT_EQ(Text(Emotes(std::string("wave]waves ") + c.group + " hand|x"), "wave", "", c.gender), c.expected);
  }
  // Every group of the line, and the alternative is not read again as a group.
  EXPECT_EQ(Text(Emotes("w]%S[he/she] and %S[his/her] %S[%S[a/b]]|x"), "w", "", kGenderMale), "he and his %S[a]");
  // An unclosed group ends the step: the rest stays as it is.
  EXPECT_EQ(Text(Emotes("w]%S[he/she] %S[his/her|x"), "w", "", kGenderFemale), "she %S[his/her");
}

TEST_F(EmoteExpansionTest, AWordListGivesOneWordForEveryOccurrence) {
  const std::string file = Emotes("toss]tosses a %[fruit], a %[fruit] and %[Fruit]|x", "fruit]apple/pear/plum");
  std::set<std::string> seen;
  for (uint32_t seed = 1; seed < 200; seed += 2) {
    const std::string text = Text(file, "toss", "", kGenderMale, seed);
    SCOPED_TRACE(text);
    const std::string word = text.substr(9, text.find(',') - 9);
    ASSERT_TRUE(word == "apple" || word == "pear" || word == "plum");
    // "%[Fruit]" is another group of the same list: drawn again, from the same words.
    const std::string last = text.substr(text.rfind(' ') + 1);
    EXPECT_TRUE(last == "apple" || last == "pear" || last == "plum");
    EXPECT_EQ(text.substr(0, text.rfind(" and ")), "tosses a " + word + ", a " + word);
    seen.insert(word);
  }
  EXPECT_EQ(seen.size(), 3u);  // every word can come
}

TEST_F(EmoteExpansionTest, WordGroupsWithoutAList) {
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      {"w]a %[big/small] dog|x", "a big dog"},
      {"w]a %[nolist] dog|x", "a nolist dog"},
      {"w]a %[] dog|x", "a  dog"},
      {"w]a %[big/small dog|x", "a %[big/small dog"},  // unclosed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Text(Emotes(c.line, "other]word"), "w", ""), c.expected);
  }
}

TEST_F(EmoteExpansionTest, WordsMayBringGroupsButNeverLoop) {
  // A list's words naming another list are expanded in turn.
  EXPECT_EQ(Text(Emotes("w]a %[outer]|x", "outer]%[inner] day\r\ninner]fine"), "w", ""), "a fine day");
  // A word naming its own list is drawn again; it ends at the first "big".
  for (uint32_t seed = 1; seed < 40; ++seed) {
    const std::string text = Text(Emotes("w]a %[size] dog|x", "size]big/very %[size]"), "w", "", kGenderMale, seed);
    SCOPED_TRACE(text);
    std::string rest = text.substr(2);
    while (rest.rfind("very ", 0) == 0) rest = rest.substr(5);
    EXPECT_EQ(rest, "big dog");
  }
  // Lists whose every word names the list again fail instead of looping:
  // one that keeps the line's length, and one that grows it.
  for (const char* list : {"self]%[self]", "self]%[self]%[self]", "self]%[other]\r\nother]%[self]"}) {
    SCOPED_TRACE(list);
    EXPECT_EQ(Expand(Emotes("w]a %[self]|x", list), "w", "").result, EmoteResult::Failed);
  }
}

TEST_F(EmoteExpansionTest, MacrosThenTheTarget) {
  // Macros are expanded in the emote's text, and not in the target's name.
  EXPECT_EQ(Text(Emotes("w]x|%NAME% waves at %N"), "w", "%NAME%"), "me_self waves at %NAME%");
  // A failing macro (the question box cancelled) fails the emote.
  EXPECT_EQ(Expand(Emotes("w]asks %ASK%|x"), "w", "").result, EmoteResult::Failed);
}

TEST_F(EmoteExpansionTest, TheResultStaysBelow512Characters) {
  const std::string s503(503, 's');
  struct Case {
    std::string line;
    std::string target;
    EmoteResult expected;
  } cases[] = {
      {"w]" + std::string(511, 's') + "|x", "", EmoteResult::Done},
      {"w]" + std::string(512, 's') + "|x", "", EmoteResult::Failed},
      {"w]%N" + s503 + "|x", "", EmoteResult::Done},  // "everyone" makes it 511
      {"w]%N" + s503 + "s|x", "", EmoteResult::Failed},
      {"w]x|%N" + std::string(400, 's'), std::string(111, 't'), EmoteResult::Done},
      {"w]x|%N" + std::string(400, 's'), std::string(112, 't'), EmoteResult::Failed},
      {"w]x|%N%N", std::string(300, 't'), EmoteResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.size());
    ExpandedEmote e = Expand(Emotes(c.line), "w", c.target);
    EXPECT_EQ(e.result, c.expected);
    if (c.expected == EmoteResult::Done) {
      EXPECT_EQ(e.text.size(), 511u);
    }
  }
}

// The generator twists and tempers as the standard library's MT19937 does;
// only its seeding is the first published one.
TEST(Mt19937, MatchesTheStandardTwisterFromTheSameState) {
  for (uint32_t seed : {1u, 4357u, 0xdeadbeefu}) {
    std::ostringstream state;
    uint32_t word = seed;
    for (int i = 0; i < 624; ++i, word *= 69069u) state << word << ' ';
    state << 624;
    std::mt19937 standard;
    std::istringstream in(state.str());
    in >> standard;
    ASSERT_TRUE(in);
    Mt19937 ours(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.Next(), standard()) << "seed " << seed << " output " << i;
  }
}

}  // namespace
