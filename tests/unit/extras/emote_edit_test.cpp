// The Edit Emote window's rules: the fields of a line, what may be stored and
// what OK does to the list.
#include "extras/emote_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/emote_file.h"

namespace {

using Lines = std::vector<std::string>;

// A line is the name, ']', the self text, '|' and the emote text. The first ']' ends the name and
// the first '|' after it ends the self text, so later brackets and bars belong to the next field,
// and a missing separator leaves the following fields empty.
TEST(EmoteEdit, FieldsOfALine) {
  struct Case {
    const char* line;
    EmoteFields fields;
  } cases[] = {
      {"hug]hugs|hugs %N | more", {"hug", "hugs", "hugs %N | more"}},
      {"hug]a]b|c", {"hug", "a]b", "c"}},
      {"hug]no bar", {"hug", "no bar", ""}},
      {"just a name", {"just a name", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FieldsOf(c.line), c.fields);
  }
  // LineOf joins the fields again with the same separators.
  EXPECT_EQ(LineOf({"hug", "hugs", "hugs %N"}), "hug]hugs|hugs %N");
}

TEST(EmoteEdit, FieldsThatWouldBreakTheLineAreRefused) {
  struct Case {
    EmoteFields fields;
    const char* problem;  // nullptr: stored
  } cases[] = {
      {{"hug", "a]b", "c|d"}, nullptr},
      {{"h]ug", "a", "b"}, kBracketInName},
      {{"hug", "a|b", "c"}, kBarInSelfText},
      {{"hug", "a", "b\r\nc]d|e"}, kLineBreakInEmote},
      {{"hug\n", "a", "b"}, kLineBreakInEmote},
      {{"hug", "a\rb", "c"}, kLineBreakInEmote},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LineOf(c.fields));
    // A ']' in the name or a '|' in the self text would move a separator when the line is read
    // back, and a CR or LF in any field would split the line. The emote text may still hold both
    // ']' and '|'.
    const char* problem = EmoteFieldsProblem(c.fields);
    EXPECT_STREQ(problem, c.problem);
    if (!problem) {
      // What may be stored reads back as the same fields.
      EmoteTables tables = ParseEmoteFile("%START%\n" + LineOf(c.fields) + "\n");
      ASSERT_EQ(tables.emotes.Count(), 1);
      EXPECT_EQ(FieldsOf(tables.emotes.At(0)->key), c.fields);
    }
  }
}

// The window shows each field cut to its limit: a field left as shown keeps
// its whole text, a changed one is taken as typed.
TEST(EmoteEdit, AFieldLeftAsShownStaysWhole) {
  const std::string longName(70, 'n'), longText(600, 't');
  const EmoteFields initial = {longName, longText, "short"};
  // The shown versions cut the 70-character name to kEmoteNameLimit and the 600-character text to
  // kEmoteTextLimit. WholeFields gives back the whole initial field whenever the taken field
  // equals that shown cut, and the typed text otherwise.
  const std::string shownName = longName.substr(0, kEmoteNameLimit), shownText = longText.substr(0, kEmoteTextLimit);
  struct Case {
    const char* what;
    EmoteFields taken;
    EmoteFields whole;
  } cases[] = {
      {"nothing changed", {shownName, shownText, "short"}, initial},
      {"the short field changed", {shownName, shownText, "other"}, {longName, longText, "other"}},
      {"a long field changed", {shownName, "new", "short"}, {longName, "new", "short"}},
      {"a long field shortened further", {shownName, shownText.substr(1), "short"},
       {longName, shownText.substr(1), "short"}},
      {"the name cleared", {"", shownText, "short"}, {"", longText, "short"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WholeFields(c.taken, initial), c.whole);
  }
  // A field that fitted is taken as it is, also when it is cleared.
  EXPECT_EQ(WholeFields({"hug", "", "b"}, {"hug", "a", "b"}), (EmoteFields{"hug", "", "b"}));
}

TEST(EmoteEdit, OkDeletesReplacesOrAdds) {
  const Lines before = {"hug]a|b", "wave]c|d", "bow]e|f"};
  struct Case {
    const char* what;
    int edited;
    EmoteFields fields;
    Lines after;
  } cases[] = {
      {"same name: replaced in place", 1, {"wave", "x", "y"}, {"hug]a|b", "wave]x|y", "bow]e|f"}},
      {"a changed name adds", 1, {"wink", "x", "y"}, {"hug]a|b", "wave]c|d", "bow]e|f", "wink]x|y"}},
      {"a name in another case is another name", 1, {"Wave", "x", "y"},
       {"hug]a|b", "wave]c|d", "bow]e|f", "Wave]x|y"}},
      {"an empty name deletes", 1, {"", "x", "y"}, {"hug]a|b", "bow]e|f"}},
      {"two empty texts delete", 0, {"hug", "", ""}, {"wave]c|d", "bow]e|f"}},
      {"one empty text is kept", 2, {"bow", "", "bows to %N"}, {"hug]a|b", "wave]c|d", "bow]|bows to %N"}},
      {"no edited emote: adds", -1, {"new", "x", ""}, {"hug]a|b", "wave]c|d", "bow]e|f", "new]x|"}},
      {"no edited emote, empty name: nothing", -1, {"", "x", "y"}, before},
      {"an edited position beyond the list: adds", 7, {"new", "x", "y"},
       {"hug]a|b", "wave]c|d", "bow]e|f", "new]x|y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = before;
    // The name is compared with case. The same name replaces the line in place, and a new name
    // appends a line and keeps the old one. An empty name, or two empty texts, deletes the edited
    // line. A position of -1 or past the end adds a line, unless the name is empty.
    ApplyEmoteEdit(lines, c.edited, c.fields);
    EXPECT_EQ(lines, c.after);
  }
}

}  // namespace
