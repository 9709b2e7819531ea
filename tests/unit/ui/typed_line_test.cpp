// The input line's decisions: command lines, the history, the mode buttons,
// the tool bar's buttons turned into the composed line, and a double-clicked
// name.
#include "ui/typed_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TypedLine, OnlyALeadingSlashMakesACommand) {
  const struct {
    const char* line;
    bool command;
  } cases[] = {{"/join Linux", true}, {"/", true}, {" /join", false}, {"a/b", false}, {"", false}, {":waves", false}};
  for (const auto& c : cases) EXPECT_EQ(IsCommandLine(c.line), c.command) << c.line;
}

TEST(TypedLine, TheCommandLineNamesTheCommandOnly) {
  EXPECT_EQ(CommandsNotAvailableLine("/join Linux"), "*** Commands are not available yet; /join was not sent");
  EXPECT_EQ(CommandsNotAvailableLine("/away\tgone"), "*** Commands are not available yet; /away was not sent");
  const std::string longCommand = "/" + std::string(500, 'x');
  EXPECT_LT(CommandsNotAvailableLine(longCommand).size(), 120u) << "a pasted flood is cut";
}

TEST(TypedLine, HistoryTakesNewLinesButNotTheTopOneAgain) {
  EXPECT_TRUE(HistoryTakes("", "hello"));
  EXPECT_TRUE(HistoryTakes("hello", "Hello"));
  EXPECT_FALSE(HistoryTakes("hello", "hello"));
  EXPECT_FALSE(HistoryTakes("", ""));
}

TEST(TypedLine, TheModeButtonsChooseTheKind) {
  TypedLineButtons b;
  EXPECT_EQ(KindOf(b), LineKind::Speak);
  b.emote = true;
  EXPECT_EQ(KindOf(b), LineKind::Emote);
  b.think = true;
  EXPECT_EQ(KindOf(b), LineKind::Think);
}

TEST(TypedLine, TheButtonsComposeTheLine) {
  const std::string esc = "\x1b";
  struct Case {
    const char* name;
    TypedLineButtons buttons;
    uint32_t style;
    const char* preface;
    const char* input;
    std::string sent;
  };
  const Case cases[] = {
      {"plain", {}, kDefaultStyle, "", "hi", "hi"},
      {"bold and red", {.bold = true, .colourIndex = 3}, kDefaultStyle, "", "hi", esc + "[1m" + esc + "[38mhi"},
      {"all three styles", {.bold = true, .italic = true, .underline = true}, kDefaultStyle, "", "x",
       esc + "[1m" + esc + "[2m" + esc + "[4mx"},
      {"custom colour wins over the list", {.colour = true, .colourIndex = 3}, kDefaultStyle, "", "x",
       esc + "[#0080ffmx"},
      {"tags are replaced", {}, kDefaultStyle, "", "<b>a</b>", esc + "[1ma" + esc + "[x1m"},
      {"an emote is not styled by default", {.emote = true, .bold = true}, kDefaultStyle, "", "waves", "waves"},
      {"an emote with styled emotions", {.emote = true, .bold = true}, kDefaultStyle | kStyleEmotes, "", "waves",
       esc + "[1mwaves"},
      {"a thought is pushed and popped", {.think = true}, kDefaultStyle, "", "hmm", esc + "[*mhmm" + esc + "[%m"},
      {"the preface names the selected user", {}, kDefaultStyle, "sunny_dee", "hi", "(sunny_dee) hi"},
      {"no rainbow without a blender", {.fade = true, .colourIndex = 3}, kDefaultStyle, "", "x", esc + "[38mx"},
  };
  for (const Case& c : cases) {
    ComposeContext context = ComposeContextFor(c.buttons, c.style, 0xFF8000, c.preface);
    std::optional<std::string> line =
        ComposeOutgoingLine(c.input, KindOf(c.buttons), kComposeExpandMacros | kComposeClearInput, context);
    ASSERT_TRUE(line.has_value()) << c.name;
    EXPECT_EQ(*line, c.sent) << c.name;
  }
}

TEST(TypedLine, ALineTooLongForTheBudgetIsRefused) {
  ComposeContext context = ComposeContextFor({.bold = true}, kDefaultStyle, 0, "");
  EXPECT_FALSE(ComposeOutgoingLine(std::string(510, 'a'), LineKind::Speak, kComposeExpandMacros, context));
}

TEST(TypedLine, ADoubleClickedNameIsAppendedAfterOneBlank) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {{"", "sunny_dee"}, {"hi", "hi sunny_dee"}, {"hi ", "hi sunny_dee"}, {"hi\t", "hi\tsunny_dee"}};
  for (const auto& c : cases) EXPECT_EQ(TextWithName(c.text, "sunny_dee"), c.result) << c.text;
}

}  // namespace
