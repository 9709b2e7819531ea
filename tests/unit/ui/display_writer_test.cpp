// The styled text writer: escapes in, runs out.
#include "core/display_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display_styles.h"

namespace {

// Every escape in these tests begins with ESC and "[" and ends at an "m".
const std::string E = "\x1B[";

// Builds the runs of one call with the built-in styles and a context the test
// adjusts.
class Writer : public ::testing::Test {
 protected:
  // Each test works on a copy of the current styles, so changes to styles_, such as hiding Links,
  // stay within the test; context_ points at that copy.
  void SetUp() override {
    styles_ = *CurrentStyles();
    context_.styles = &styles_;
  }
  // WriteStyled fills a fresh DisplayLine and returns its line-feed count, kept in lineFeeds_;
  // lineEnd defaults to false so no line ending is appended.
  std::vector<DisplayRun> Write(std::string_view text, LineStyle style = LineStyle::Chat, bool lineEnd = false) {
    DisplayLine line;
    lineFeeds_ = WriteStyled(line, context_, style, text, lineEnd);
    return line.runs;
  }
  CharFormat Style(LineStyle style) const { return styles_.Format(style); }

  StyleScheme styles_;
  WriterContext context_;
  int lineFeeds_ = 0;
};

// Joins run texts with "|" so one string shows both text and run boundaries; a run with a
// non-negative picture index appears as "#" and that index.
std::string Texts(const std::vector<DisplayRun>& runs) {
  std::string out;
  for (const auto& r : runs) {
    if (!out.empty()) out += '|';
    if (r.picture >= 0) {
      out += '#';
      out += std::to_string(r.picture);
    } else {
      out += r.text;
    }
  }
  return out;
}

// An escape takes effect from the next character, so "a" keeps the Chat format and "b" opens a
// second run with only the expected field changed.
TEST_F(Writer, EscapesChangeTheFormatOfTheRunsThatFollow) {
  CharFormat chat = Style(LineStyle::Chat);
  // Copies the Chat format and applies one change, giving the expected format of the second run.
  auto with = [&](auto change) {
    CharFormat f = chat;
    change(f);
    return f;
  };
  const struct {
    const char* name;
    std::string text;
    std::string runs;
    CharFormat second;  // the format of the second run
  } rows[] = {
      {"bold", "a" + E + "1mb", "a|b", with([](CharFormat& f) { f.bold = true; })},
      {"italic", "a" + E + "2mb", "a|b", with([](CharFormat& f) { f.italic = true; })},
      {"underline", "a" + E + "4mb", "a|b", with([](CharFormat& f) { f.underline = true; })},
      {"superscript", "a" + E + "9mb", "a|b", with([](CharFormat& f) { f.superscript = true; })},
      {"basic red", "a" + E + "38mb", "a|b", with([](CharFormat& f) { f.colour = 0x0000FF; })},
      {"basic orange", "a" + E + "37mb", "a|b", with([](CharFormat& f) { f.colour = 0x00A5FF; })},
      {"custom colour", "a" + E + "#12aBcDmb", "a|b", with([](CharFormat& f) { f.colour = 0xCDAB12; })},
      {"big", "a" + E + "8mb", "a|b", with([](CharFormat& f) { f.height = 300; })},
      {"font", "a" + E + "fGeorgia;12mb", "a|b", with([](CharFormat& f) {
         // The font escape sets face and height, 12 points giving 240 twentieths, and clears
         // pitchAndFamily.
         f.SetFace("Georgia");
         f.height = 240;
         f.pitchAndFamily = 0;
       })},
      {"symbol font", "a" + E + "fWingdings 2;mb", "a|b", with([](CharFormat& f) {
         // A symbol face with no size keeps the style height but takes charset 2, as FaceCharset
         // gives for Wingdings faces.
         f.SetFace("Wingdings 2");
         f.charset = 2;
         f.pitchAndFamily = 0;
       })},
      {"size only", "a" + E + "f;14mb", "a|b", with([](CharFormat& f) {
         // An empty face changes only the size: 14 points gives 280.
         f.height = 280;
         f.pitchAndFamily = 0;
       })},
  };
  for (const auto& row : rows) {
    auto runs = Write(row.text);
    EXPECT_EQ(Texts(runs), row.runs) << row.name;
    // Stops the row before runs[1] is read when fewer runs came out.
    ASSERT_EQ(runs.size(), 2u) << row.name;
    EXPECT_EQ(runs[0].format, chat) << row.name;
    EXPECT_EQ(runs[1].format, row.second) << row.name;
  }
}

// Every row must end with the second run back at the Chat format, whether through its "x" off
// form, reset 0, colour end with no digits, restore after save, or font off.
TEST_F(Writer, OffFormsResetAndColourEndReturnToTheStyle) {
  CharFormat chat = Style(LineStyle::Chat);
  const struct {
    const char* name;
    std::string text;
  } rows[] = {
      {"bold off", E + "1m" + "x" + E + "x1m" + "y"},
      {"italic off", E + "2m" + "x" + E + "x2m" + "y"},
      {"underline off", E + "4m" + "x" + E + "x4m" + "y"},
      {"superscript off", E + "9m" + "x" + E + "x9m" + "y"},
      {"reset", E + "1m" + E + "2m" + E + "8m" + "x" + E + "0m" + "y"},
      {"colour end", E + "38m" + "x" + E + "m" + "y"},
      {"save and restore", E + "*m" + E + "1m" + E + "34m" + "x" + E + "%m" + "y"},
      {"font off", E + "fCourier;20m" + "x" + E + "xfm" + "y"},
      {"big off", E + "8m" + "x" + E + "x8m" + "y"},
  };
  for (const auto& row : rows) {
    auto runs = Write(row.text);
    ASSERT_EQ(Texts(runs), "x|y") << row.name;
    EXPECT_NE(runs[0].format, chat) << row.name;
    EXPECT_EQ(runs[1].format, chat) << row.name;
  }
}

// The escape is always removed from the text; the permission bits decide only whether it changes
// the format. In these rows 0x01 allows bold and superscript, 0x02 italic, 0x04 underline, 0x20
// the numbered colours and 0x10 the "#" colours, while font escapes work even at 0.
TEST_F(Writer, PermissionsRemoveEscapesWithoutEffect) {
  const struct {
    int permissions;
    std::string text;
    bool changes;
  } rows[] = {
      {63 & ~0x01, E + "1mx", false}, {255, E + "1mx", true},       {0x01, E + "2mx", false},
      {0x02, E + "2mx", true},        {0x04, E + "4mx", true},      {0x10, E + "38mx", false},
      {0x20, E + "38mx", true},       {0x20, E + "#ff0000mx", false}, {0x10, E + "#ff0000mx", true},
      {0x01, E + "9mx", true},        {0, E + "fArial;20mx", true}, {0, E + "9mx", false},
  };
  for (const auto& row : rows) {
    context_.permissions = row.permissions;
    auto runs = Write(row.text);
    ASSERT_EQ(Texts(runs), "x") << row.text.substr(2);
    // substr(2) skips ESC and "[" so the message shows the readable part of the escape.
    EXPECT_EQ(runs[0].format != Style(LineStyle::Chat), row.changes) << row.text.substr(2) << " " << row.permissions;
  }
}

// Escapes that fail to parse stay in the text byte for byte, while a "~" comment or a known code
// with no effect, 6 here, is dropped.
TEST_F(Writer, BrokenAndUnknownEscapesAreText) {
  const struct {
    std::string text;
    std::string shown;
  } rows[] = {
      {E + "1", E + "1"},                            // no "m"
      {E + "#12345m", E + "#12345m"},                // five digits
      {E + "#12345gm", E + "#12345gm"},              // not hex
      {E + "3xm", E + "3xm"},                        // no digit
      {E + "77m", E + "77m"},                        // unknown
      {"\x1B" "x", "\x1B" "x"},                      // ESC without "["
      {E + "~any thing m" + "!", "!"},               // comment removed
      {E + "6m" + "!", "!"},                         // no effect
      {E + "fArial" + "m", E + "fArialm"},           // font without ";"
  };
  // Only the first run is checked, since a kept escape is plain text in the Chat format.
  for (const auto& row : rows) EXPECT_EQ(Write(row.text).at(0).text, row.shown) << row.text.substr(1);
}

// Font escapes push the current format and "xf" pops it; whatever the depth, the same number of
// pops ends back at the Chat format.
TEST_F(Writer, FontsNestSixteenDeepAndAlwaysUnwindToTheStyle) {
  for (int depth : {2, 16, 17, 40}) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += E + "fCourier;" + std::to_string(8 + i % 20) + "m" + "a";
    for (int i = 0; i < depth; ++i) text += E + "xfm";
    text += "z";
    auto runs = Write(text);
    // runs.back() is the run holding the final "z".
    EXPECT_EQ(runs.back().text, "z") << depth;
    EXPECT_EQ(runs.back().format, Style(LineStyle::Chat)) << depth;
  }
  // Past 16 a font escape changes nothing, and its off escape restores nothing.
  std::string text;
  // Seventeen pushes at 6 to 22 points: pushes 1 to 16 reach 21 points and the 17th is ignored, so
  // its pop is too, and "x" and "y" share one run.
  for (int i = 0; i < 17; ++i) text += E + "fCourier;" + std::to_string(i + 6) + "m";
  text += "x" + E + "xfm" + "y" + E + "xfm" + "z";
  auto runs = Write(text);
  ASSERT_EQ(Texts(runs), "xy|z");
  EXPECT_EQ(runs[0].format.height, 21 * 20);  // the 17th level and its off escape change nothing
  EXPECT_EQ(runs[1].format.height, 20 * 20);  // the 16th off escape restores what level 15 pushed
  // More off escapes than on escapes do nothing.
  EXPECT_EQ(Write(E + "xfm" + E + "xfm" + "q").at(0).format, Style(LineStyle::Chat));
}

// Sizes are held between fontMin and fontMax, 120 and 600 twentieths here: 99 and 2 points clamp,
// and seven big steps from 10 points would reach 45 points before the clamp.
TEST_F(Writer, SizesStayWithinFontMinAndFontMax) {
  context_.fontMin = 6;
  context_.fontMax = 30;
  const struct {
    std::string text;
    int height;
  } rows[] = {
      {E + "f;99mx", 600},
      {E + "f;2mx", 120},
      {E + "8m" + E + "8m" + E + "8m" + E + "8m" + E + "8m" + E + "8m" + E + "8mx", 600},
      {E + "x8m" + E + "x8m" + E + "x8m" + E + "x8m" + E + "x8mx", 120},
      {E + "8mx", 300},
      {E + "x8mx", 120},  // 10 pt halves to 5, held at 6
  };
  for (const auto& row : rows) EXPECT_EQ(Write(row.text).at(0).format.height, row.height) << row.text;
}

// Each big step adds or removes half the style height, 100 for a 10-point style, not half the
// current height, so 300 grows to 400 rather than 450.
TEST_F(Writer, BigTextFollowsTheStyleHeight) {
  context_.fontMax = 30;
  // 10 pt style: 10 -> 15 (grows by half the style) -> 20 -> back 15 -> 10 -> 5 (held at 6).
  auto runs = Write("a" + E + "8mb" + E + "8mc" + E + "x8md" + E + "x8me" + E + "x8mf");
  std::vector<int> heights;
  for (const auto& r : runs) heights.push_back(r.format.height);
  EXPECT_EQ(heights, (std::vector<int>{200, 300, 400, 300, 200, 120}));
}

// Correction needs context_.contrast and a style whose Contrast flag is set; Chat has it and Error
// does not, so only the Chat colour changes.
TEST_F(Writer, ContrastCorrectionAppliesToTheMarkedStylesOnly) {
  context_.contrast = true;
  context_.background = 0x0000FF;  // red background
  auto chat = Write(E + "38mx", LineStyle::Chat);
  uint32_t red = chat[0].format.colour;
  EXPECT_NE(red, 0x0000FFu);
  EXPECT_EQ(red, CorrectContrast(0x0000FF, 0x0000FF, true));
  auto error = Write(E + "38mx", LineStyle::Error);  // not a corrected style
  EXPECT_EQ(error[0].format.colour, 0x0000FFu);
  context_.contrast = false;
  EXPECT_EQ(Write(E + "38mx", LineStyle::Chat)[0].format.colour, 0x0000FFu);
}

TEST(Contrast, CorrectsColoursThatWouldBeUnreadable) {
  // Weighs the low byte, red in the colour order these tests use, by 299, green by 587 and blue by
  // 114, out of 1000.
  auto brightness = [](uint32_t c) { return ((c & 0xFF) * 299 + (c >> 8 & 0xFF) * 587 + (c >> 16 & 0xFF) * 114) / 1000; };
  EXPECT_EQ(CorrectContrast(0xFFFFFF, 0x000000, true), 0x000000u);
  EXPECT_EQ(CorrectContrast(0xFFFFFF, 0x00FFFF, false), 0x00FFFFu);
  // Red on red: inverted to cyan first, then darkened until it differs by 64.
  uint32_t red = CorrectContrast(0x0000FF, 0x0000FF, true);
  EXPECT_GE(static_cast<int>(brightness(red)) - 76, 64);
  // Yellow on white needs only 32; each step lowers red by 6, green by 4, blue by 8.
  uint32_t yellow = CorrectContrast(0xFFFFFF, 0x00FFFF, true);
  EXPECT_GE(255 - static_cast<int>(brightness(yellow)), 32);
  // Adding 0x000406 puts back one step, 6 on red and 4 on green.
  EXPECT_LT(255 - static_cast<int>(brightness(yellow + 0x000406)), 32);  // one step less is not enough
  // A dark background lightens, saturating at 255.
  uint32_t navy = CorrectContrast(0x000000, 0x101010, true);
  // 0x101010 on black is lightened until its brightness reaches at least 64.
  EXPECT_GE(brightness(navy), 64u);
  // Grey on the same grey is inverted first.
  EXPECT_EQ(CorrectContrast(0x808080, 0x808080, true), CorrectContrast(0x808080, 0x7F7F7F, true));
}

TEST_F(Writer, RichTextHeadersAreNeutralisedInEverySpelling) {
  const struct {
    std::string text;
    std::string shown;
  } rows[] = {
      {"x{\\rtf1 y", "x{/rtf1 y"},
      {"{\\RTF1", "{/RTF1"},
      {"{\\urtf1", "{/urtf1"},
      {"{\\UrTf", "{/UrTf"},
      {"{" + E + "6m" + "\\rtf", "{/rtf"},            // split by an escape without effect
      {"{" + E + "1m" + "\\rtf", "{/rtf"},            // split by a format change: two runs
      {"end {\\rt", "end {/rt"},                       // a short tail
      {"end {\\", "end {/"},
      {"{\\rtx", "{\\rtx"},                           // not a header
      {"\\rtf", "\\rtf"},
  };
  for (const auto& row : rows) {
    DisplayLine line;
    WriteStyled(line, context_, LineStyle::Chat, row.text, false);
    NeutraliseRichTextHeaders(line.runs);
    // line.Text() joins all runs, so the check covers a header split across two runs.
    EXPECT_EQ(line.Text(), row.shown) << row.text;
  }
}

// A detected link gets its own run in the Links format with protect and link set, its inner
// escapes dropped from the text; it stops at the quote, and the text after returns to Chat.
TEST_F(Writer, DetectedLinksEndAtBlanksAndQuotesAndDropEscapes) {
  CharFormat link = Style(LineStyle::Links);
  link.protect = true;
  link.link = true;
  auto runs = Write("see http://a.b/" + E + "1m" + "c" + E + "38m" + "d\"e f");
  ASSERT_EQ(Texts(runs), "see |http://a.b/cd|\"e f");
  EXPECT_EQ(runs[1].format, link);
  EXPECT_EQ(runs[2].format, Style(LineStyle::Chat));
  // Case: addresses ignore case, chat commands do not.
  EXPECT_EQ(Texts(Write("WWW.x.y z")), "WWW.x.y| z");
  EXPECT_EQ(Texts(Write("/JOIN room")), "/JOIN room");
  EXPECT_EQ(Texts(Write("a /join room")), "a |/join| room");
  // Four bytes are too short for a link to start.
  EXPECT_EQ(Texts(Write("www.")), "www.");
}

// An "l" escape marks a link by hand; it spans blanks and a bold escape up to "xl", so "b cd" is
// one link run.
TEST_F(Writer, MarkedLinksRunToTheirEndEscape) {
  auto runs = Write("a" + E + "lm" + "b c" + E + "1m" + "d" + E + "xlm" + "e");
  ASSERT_EQ(Texts(runs), "a|b cd|e");
  EXPECT_TRUE(runs[1].format.link);
  EXPECT_EQ(runs[2].format, Style(LineStyle::Chat));
  // In the Name style a link keeps the Name format with the Links colour.
  auto name = Write(E + "lm" + "bob" + E + "xlm", LineStyle::Name);
  EXPECT_EQ(std::string(name[0].format.face), std::string(Style(LineStyle::Name).face));
  EXPECT_EQ(name[0].format.colour, Style(LineStyle::Links).colour);
  EXPECT_TRUE(name[0].format.underline);
}

// With the Links style hidden, a detected link still gets its own run but is drawn plainly.
TEST_F(Writer, HiddenLinksStyleDrawsLinksWithoutUnderlineOrProtection) {
  styles_.show[static_cast<int>(LineStyle::Links)] = 0;
  auto runs = Write("go www.x.y now");
  ASSERT_EQ(Texts(runs), "go |www.x.y| now");
  EXPECT_FALSE(runs[1].format.underline);
  EXPECT_FALSE(runs[1].format.protect);
  EXPECT_FALSE(runs[1].format.link);
}

// Smiley codes become single glyph letters in the Smiley format; the own smiley font changes the
// letter used.
TEST_F(Writer, SmileysBecomeGlyphsOutsideLinks) {
  context_.smileys = true;
  CharFormat smiley = Style(LineStyle::Smiley);
  auto runs = Write("hi :)) and :o");
  ASSERT_EQ(Texts(runs), "hi |J| and |K");
  EXPECT_EQ(runs[1].format, smiley);
  EXPECT_EQ(runs[2].format, Style(LineStyle::Chat));
  context_.ownSmileyFont = true;
  EXPECT_EQ(Texts(Write(":))")), "Y");
  // Not inside a link.
  EXPECT_EQ(Texts(Write("http://x/:)")), "http://x/:)");
  // Permissions 0 write the code as typed; without smileys they stay text.
  context_.permissions = 0;
  EXPECT_EQ(Texts(Write(":)")), ":)");
  context_.permissions = 255;
  context_.smileys = false;
  EXPECT_EQ(Texts(Write(":)")), ":)");
}

// The loader records each index asked for and succeeds only for index 0, the ":)" picture; ":(" at
// index 2 fails once, is remembered, and falls back to its glyph "L" without a second load.
TEST_F(Writer, SmileyPicturesAreTriedOnceAndFailuresRemembered) {
  SmileyPictures pictures;
  std::vector<int> tried;
  pictures.SetLoader([&tried](int index) {
    tried.push_back(index);
    return index == 0;
  });
  context_.smileys = true;
  context_.pictures = &pictures;
  EXPECT_EQ(Texts(Write(":) :( :) :(")), "#0| |L| |#0| |L");
  EXPECT_EQ(tried, (std::vector<int>{0, 2}));
  // The Debug style never draws pictures.
  EXPECT_EQ(Texts(Write(":)", LineStyle::Debug)), "J");
}

// 5000 bytes split as 2038, 2038 and the remaining 924, which also carries the "\n", the "b" and
// the "\r\n" that lineEnd appends; both line feeds are counted.
TEST_F(Writer, RunsAreCutAt2038BytesAndLineFeedsCounted) {
  std::string text(5000, 'a');
  auto runs = Write(text + "\n" + "b", LineStyle::Chat, true);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text.size(), 2038u);
  EXPECT_EQ(runs[1].text.size(), 2038u);
  EXPECT_EQ(runs[2].text, std::string(924, 'a') + "\nb\r\n");
  EXPECT_EQ(lineFeeds_, 2);
}

// With permissions 0 each escape in this line, whether colour, link or font, is removed from the
// text, so the line reads as plain words.
TEST_F(Writer, PlainEditGetsTextWithoutEscapes) {
  context_.permissions = 0;
  auto runs = Write(E + "1m" + "bold" + E + "38m" + " red" + E + "lm" + " link" + E + "xlm" + E + "fArial;20m!");
  EXPECT_EQ(DisplayLine{runs}.Text(), "bold red link!");
}

// length counts the escape from ESC through "m" and nothing after it, so "x1mzz" gives 5; a
// 40-byte face still parses as 46 bytes, while an 80-byte face fails, giving None with length 0.
TEST(ParseEscape, ReadsEachFormAndItsLength) {
  const struct {
    std::string text;
    EscapeAction action;
    size_t length;
  } rows[] = {
      {E + "0m", EscapeAction::Reset, 4},        {E + "m", EscapeAction::ColourEnd, 3},
      {E + "x1mzz", EscapeAction::BoldOff, 5},   {E + "35m", EscapeAction::Colour, 5},
      {E + "#aabbccm", EscapeAction::Colour, 10}, {E + "lm", EscapeAction::LinkOn, 4},
      {E + "xlm", EscapeAction::LinkOff, 5},     {E + "*m", EscapeAction::Save, 4},
      {E + "%m", EscapeAction::Restore, 4},      {E + "f;m", EscapeAction::FontOn, 5},
      {E + "xfm", EscapeAction::FontOff, 5},     {E + "~~~m", EscapeAction::Ignored, 6},
      {E + "f" + std::string(40, 'A') + ";9m", EscapeAction::FontOn, 46},
      {E + "f" + std::string(80, 'A') + ";9m", EscapeAction::None, 0},
      {"\x1B", EscapeAction::None, 0},           {"\x1B[", EscapeAction::None, 0},
  };
  for (const auto& row : rows) {
    Escape e = ParseEscape(row.text);
    EXPECT_EQ(e.action, row.action) << row.text.substr(1);
    EXPECT_EQ(e.length, row.length) << row.text.substr(1);
  }
  // A face of 32 bytes or more is not taken; the size still is.
  Escape longFace = ParseEscape(E + "f" + std::string(32, 'A') + ";9m");
  EXPECT_TRUE(longFace.face.empty());
  EXPECT_EQ(longFace.size, 9);
}

// FaceCharset gives 2 for the listed symbol faces in any letter case and 0 for the others,
// "Mathematica" included.
TEST(FaceCharset, SymbolFacesGetTheSymbolSet) {
  const struct {
    const char* face;
    int charset;
  } rows[] = {{"Arial", 0}, {"tahoma", 0}, {"COURIER NEW", 0}, {"Wingdings 3", 2}, {"webdings", 2},
              {"Math A", 2}, {"Mathematica", 0}, {"Corvelle", 2}, {"Marlett", 2}, {"Monotype Sorts", 2},
              {"Symbol", 2}, {"MT Symbolic", 2}, {"Verdana", 0}, {"", 0}};
  for (const auto& row : rows) EXPECT_EQ(FaceCharset(row.face), row.charset) << row.face;
}

}  // namespace
