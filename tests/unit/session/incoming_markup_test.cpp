// Conversions of others' tags: tags to escapes, fonts, stripping.
#include <gtest/gtest.h>

#include <string>

#include "session/incoming_markup.h"
#include "session/markup_style.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

std::string Convert(std::string_view text, uint32_t style, size_t capacity = 256) {
  return Visible(InBuffer(Esc(text), capacity,
                          [style](char* buffer, size_t size) { ConvertIncomingTags(buffer, size, style); }));
}

TEST(ConvertIncomingTags, ByStyleBits) {
  const struct {
    const char* text;
    uint32_t style;
    const char* expected;
  } rows[] = {
      {"<b>bold</b> <i>it</i> <u>u</u>", kDefaultStyle, "^[1mbold^[x1m ^[2mit^[x2m ^[4mu^[x4m"},
      {"<B>case</B> <I>x</i>", kDefaultStyle, "^[1mcase^[x1m ^[2mx^[x2m"},
      {"<b>bold</b> <i>it</i>", kStyleItalic, "<b>bold</b> ^[2mit^[x2m"},
      {"<u>u</u>", kStyleBold | kStyleColours, "<u>u</u>"},
      {"<red>r</red> <Orange>o</ORANGE>", kStyleColours, "^[38mr^[m ^[37mo^[m"},
      {"<black><blue><cyan><gray><grey><green><pink><purple><yellow>", kStyleColours,
       "^[30m^[31m^[32m^[33m^[33m^[34m^[35m^[36m^[39m"},
      {"<white>w</white>", kStyleColours, "^[#ffffffmw^[m"},
      {"<red>r</red>", kStyleBold, "<red>r</red>"},
      // colour tags: exactly 9 characters open, exactly 10 close
      {"<#ff8000>x</#ff8000>", kStyleColours, "^[#ff8000mx^[m"},
      {"<#FF800>five digits", kStyleColours, "<#FF800>five digits"},
      {"<#ff80001>seven", kStyleColours, "<#ff80001>seven"},
      {"<#zz>a<#123456>b", kStyleColours, "<#zz>a^[#123456mb"},
      {"<#gggggg>not hex", kStyleColours, "^[#ggggggmnot hex"},
      {"a</#123456>b</#12>c", kStyleColours, "a^[mb</#12>c"},
      // links
      {"see <url=http://x.org/>the page</url> now", kStyleColours, "see ^[lmhttp://x.org/^[xlm the page now"},
      {"<URL=a>b</URL><url=c>d</url>", kStyleColours, "^[lma^[xlm b^[lmc^[xlm d"},
      {"<url=a>no closing", kStyleColours, "<url=a>no closing"},
      // the product name
      {"try Corvelle today", kStyleColours,
       "try ^[*m^[1m^[38mCor^[x1m^[37mv^[34me^[32ml^[31ml^[36me^[%m today"},
      {"corvelle at the start", kStyleColours, "corvelle at the start"},
      {"plain text", kDefaultStyle, "plain text"},
      {"", kDefaultStyle, ""},
  };
  for (const auto& row : rows) EXPECT_EQ(Convert(row.text, row.style), row.expected) << row.text;
}

TEST(ConvertIncomingTags, RepeatsWhileAPassConverted) {
  // The link's text begins a " corvelle" only once the link is converted.
  EXPECT_EQ(Convert("<url=u>corvelle</url>", kStyleColours),
            "^[lmu^[xlm ^[*m^[1m^[38mCor^[x1m^[37mv^[34me^[32ml^[31ml^[36me^[%m");
}

TEST(ConvertIncomingTags, NeverGrowsPastTheCapacity) {
  // "<b>" becomes one byte longer: in 8 bytes only the first fits.
  EXPECT_EQ(Convert("<b><b>", kStyleBold, 8), "^[1m<b>");
  // A rule that cannot convert stops; the others still run, and the next
  // pass converts what now fits.
  EXPECT_EQ(Convert("<b></red>", kStyleBold | kStyleColours, 10), "^[1m^[m");
  EXPECT_EQ(Convert("<#123456>", kStyleColours, 10), "<#123456>");
  EXPECT_EQ(Convert("<#123456>", kStyleColours, 11), "^[#123456m");
}

std::string Fonts(std::string_view text) {
  std::string buffer = Esc(text);
  ConvertFontTags(buffer.data());
  return Visible(buffer.c_str());
}

TEST(ConvertFontTags, FaceAndSizeToEscapes) {
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"<font face=\"Arial\" size=\"12\">hi</font>", "^[fArial;12mhi^[xfm"},
      {"<FONT FACE=\"Times\">x</FONT>", "^[fTiMes;mx^[xfm"},  // every "m" of a face becomes "M"
      {"<font size=\"9\">x", "^[f;9mx"},
      {"<font color=\"red\">x</font>", "x^[xfm"},            // neither face nor size: removed
      {"<font face=Arial>x", "x"},                           // the value must be quoted
      {"<font size=\"123\">x", "x"},                         // sizes have at most 2 digits
      {"<font size=\"1a\">x", "x"},                          // and only digits
      {"<font face=\"0123456789012345678901234567890\">x", "^[f0123456789012345678901234567890;mx"},
      {"<font face=\"01234567890123456789012345678901\">x", "x"},  // 32 characters: too long
      {"<font face=\"A\xE9\x80;B\x9B\">x", "^[fAiB;mx"},     // masked to 7 bits; control bytes and ";" dropped
      {"<font face=\"a\" x>y<font size=\"2\">z</font></font>", "^[fa;my^[f;2mz^[xfm^[xfm"},
      {"<font face=\"cut", "<font face=\"cut"},              // no ">": not a tag
      {"<font >x<font", "x<font"},
      {"text only", "text only"},
  };
  for (const auto& row : rows) EXPECT_EQ(Fonts(row.text), row.expected) << row.text;
}

std::string Strip(std::string_view text, unsigned which) {
  std::string buffer = Esc(text);
  StripMarkup(buffer.data(), which);
  return Visible(buffer.c_str());
}

TEST(StripMarkup, BySet) {
  const struct {
    const char* text;
    unsigned which;
    const char* expected;
  } rows[] = {
      {"<alt #ff0000,#00ff00>a</alt><fade #0000ff>b</fade>", kMarkupAlt, "a<fade #0000ff>b</fade>"},
      {"<alt #ff0000,#00ff00>a</alt><fade #0000ff>b</fade>", kMarkupFade, "<alt #ff0000,#00ff00>a</alt>b"},
      {"<ALTERNATE>a<Fade x>b</FADE>", kMarkupAlt | kMarkupFade, "ab"},
      {"<fade>x", kMarkupFade, "<fade>x"},  // "<fade *>" needs the space
      {"<font face=\"x\">a</font>^[fArial;12mb^[xfmc", kMarkupFonts, "abc"},
      {"^[fno semicolon m", kMarkupFonts, "^[fno semicolon m"},
      {"<b>b</b><i>i</i><u>u</u><red>r</red><WHITE>w", kMarkupColours, "biur</red>w"},
      {"<<b>b>x", kMarkupColours, "x"},                 // a removal that joins a new tag
      {"<<<i>b>i>x", kMarkupColours, "x"},              // "<<<i>b>i>" -> "<<b>i>" -> "<i>" -> ""
      {"<re<font x>d>x", kMarkupFonts | kMarkupColours, "x"},
      {"^[f^[fa;1m;2mx", kMarkupFonts, ";2mx"},        // ESC "[f", the first ";", the first "m"
      {"<b>", 0, "<b>"},
  };
  for (const auto& row : rows) EXPECT_EQ(Strip(row.text, row.which), row.expected) << row.text;
}

TEST(StripEscapes, CountsAndRemovesCompleteEscapes) {
  const struct {
    const char* text;
    int count;
    const char* removed;
  } rows[] = {
      {"^[1mbold^[x1m", 2, "bold"},
      {"^[#ff0000mred^[m", 2, "red"},
      {"open ^[1 never closed", 0, "open ^[1 never closed"},
      {"^[1m^[", 1, "^["},
      {"a^[b", 0, "a^[b"},                       // ESC without "[" is no escape
      {"^[^[1m", 1, ""},                          // the first ESC "[" runs to the first "m"
      {"x^[ everything up to m here", 1, "x here"},
      {"", 0, ""},
  };
  for (const auto& row : rows) {
    std::string kept = Esc(row.text), removed = Esc(row.text);
    EXPECT_EQ(StripEscapes(kept.data(), false), row.count) << row.text;
    EXPECT_EQ(Visible(kept.c_str()), row.text);
    EXPECT_EQ(StripEscapes(removed.data(), true), row.count) << row.text;
    EXPECT_EQ(Visible(removed.c_str()), row.removed) << row.text;
  }
}

TEST(StripEscapes, RemovesTheEscapesThatARemovalJoins) {
  std::string text = Esc("x^^[31m[1mbold^^^[1m[2m[4mm");  // "^" alone is ESC
  EXPECT_EQ(StripEscapes(text.data(), false), 2);
  EXPECT_EQ(StripEscapes(text.data(), true), 5);
  EXPECT_EQ(Visible(text.c_str()), "xboldm");
}

TEST(StripBig, RemovesUntilNoneIsLeft) {
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"^[8mBIG^[x8m small", "BIG small"},
      {"^[8^[8mm^[x^[x8m8m", ""},
      {"^[9msup^[x9m", "^[9msup^[x9m"},
      {"^[8", "^[8"},
  };
  for (const auto& row : rows) {
    std::string text = Esc(row.text);
    StripBig(text.data());
    EXPECT_EQ(Visible(text.c_str()), row.expected) << row.text;
  }
}

}  // namespace
