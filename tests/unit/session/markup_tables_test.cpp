// The escape vocabulary, the tag table, the colour selector, the Style word
// rules and the font tag.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/colour_selector.h"
#include "session/font_tag.h"
#include "session/markup_escapes.h"
#include "session/markup_style.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

TEST(MarkupTags, OutgoingTableInInstallOrder) {
  // Joins tags and escapes into space-separated strings, so one comparison checks both content and
  // order.
  std::string tags, escapes;
  for (const TagEscape& row : OutgoingTagTable()) {
    tags += std::string(row.tag) + " ";
    escapes += Visible(row.escape) + " ";
  }
  // <gray> and <grey> share ^[33m; </x> gives ^[m and </X> gives ^[0m.
  EXPECT_EQ(tags,
            "<black> <blue> <cyan> <gray> <grey> <green> <pink> <purple> <orange> <red> <yellow> </x> </X> "
            "<b> </b> <i> </i> <u> </u> <url> </url> ");
  EXPECT_EQ(escapes,
            "^[30m ^[31m ^[32m ^[33m ^[33m ^[34m ^[35m ^[36m ^[37m ^[38m ^[39m ^[m ^[0m "
            "^[1m ^[x1m ^[2m ^[x2m ^[4m ^[x4m ^[lm ^[xlm ");
}

TEST(MarkupTags, ColourNamesMatchTheirDigits) {
  for (const TagEscape& row : OutgoingTagTable()) {
    // Checks only five-byte colour escapes ESC [ 3 N m: byte 2 is '3' and byte 3 is the digit N.
    // The name "grey" is read as "gray" because both share digit 3.
    if (row.escape.size() != 5 || row.escape[2] != '3') continue;
    std::string name(row.tag.substr(1, row.tag.size() - 2));
    if (name == "grey") name = "gray";
    // kBasicColourNames is indexed by that digit, and BasicColourEscape must rebuild the same
    // escape from it.
    EXPECT_EQ(kBasicColourNames[row.escape[3] - '0'], name);
    EXPECT_EQ(BasicColourEscape(row.escape[3] - '0'), row.escape);
  }
}

TEST(MarkupTags, ExpanderFixedTags) {
  std::string rows;
  // The expander's own fixed tags are the ones the macro tests expect for <big>, <sup>, %PUSH% and
  // %POP%.
  for (const TagEscape& row : ExpanderFixedTags()) rows += std::string(row.tag) + "=" + Visible(row.escape) + " ";
  EXPECT_EQ(rows, "<big>=^[8m </big>=^[x8m <sup>=^[9m </sup>=^[x9m %PUSH%=^[*m %POP%=^[%m ");
}

TEST(ColourSelector, IndexToEscape) {
  const struct {
    int index;
    const char* escape;
  } rows[] = {
      {0, ""},         {1, "^[30m"},     {2, "^[#a00000m"}, {3, "^[38m"},  {4, "^[37m"},  {5, "^[39m"},
      {6, "^[#00c000m"}, {7, "^[34m"},   {8, "^[32m"},      {9, "^[#00b0ffm"}, {10, "^[#0000ffm"},
      {11, "^[31m"},   {12, "^[36m"},    {13, "^[#D000D0m"}, {14, "^[35m"}, {15, "^[33m"},
      {16, ""},        {-1, ""},
  };
  // Indexes 1 to 15 give basic or #rrggbb escapes; 0, 16 and -1 give an empty string.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    EXPECT_EQ(Visible(StandardColourEscape(row.index)), row.escape);
  }
}

TEST(ColourSelector, CustomColourIsRedGreenBlueInLowerCase) {
  // The lowest byte is red: 0x00ABCDEF gives red ef, green cd and blue ab, so the escape is
  // "#efcdab".
  EXPECT_EQ(Visible(CustomColourEscape(0)), "^[#000000m");
  EXPECT_EQ(Visible(CustomColourEscape(0x00ABCDEF)), "^[#efcdabm");
  EXPECT_EQ(Visible(CustomColourEscape(0x000000FF)), "^[#ff0000m");
  EXPECT_EQ(Visible(CustomColourEscape(0xFF123456)), "^[#563412m");  // the top byte is not a colour
}

TEST(StyleWord, StylesApplyByKind) {
  const struct {
    uint32_t style;
    LineKind kind;
    bool applies;
  } rows[] = {
      {0, LineKind::Speak, true},
      {0, LineKind::Think, false},
      {kStyleThoughts, LineKind::Think, true},
      {kStyleEmotes, LineKind::Think, false},
      {0, LineKind::Emote, false},
      {kStyleEmotes, LineKind::Emote, true},
      {kDefaultStyle, LineKind::Emote, false},
  };
  // Speak lines are styled even with no bits set. Think needs kStyleThoughts and Emote needs
  // kStyleEmotes, which kDefaultStyle lacks according to the last row.
  for (const auto& row : rows) EXPECT_EQ(StylesApply(row.style, row.kind), row.applies) << row.style;
}

TEST(StyleWord, FontsShownByOrigin) {
  // Per the rows, fonts show only with rich text and kStyleFonts. Adding the friends-only bit
  // hides them from Other but not from Friend or Self; the friends-only bit alone shows nothing.
  const uint32_t fonts = kStyleFonts, friendsOnly = kStyleFonts | kStyleFontsFriendsOnly;
  const struct {
    bool richText;
    uint32_t style;
    Origin origin;
    bool shown;
  } rows[] = {
      {true, fonts, Origin::Other, true},       {true, fonts, Origin::Self, true},
      {false, fonts, Origin::Friend, false},    {true, 0, Origin::Self, false},
      {true, friendsOnly, Origin::Other, false}, {true, friendsOnly, Origin::Friend, true},
      {true, friendsOnly, Origin::Self, true},  {true, kStyleFontsFriendsOnly, Origin::Self, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FontsShown(row.richText, row.style, row.origin), row.shown)
        << row.richText << " " << row.style << " " << static_cast<int>(row.origin);
  }
}

TEST(StyleWord, MenuEntriesEachToggleOneBit) {
  std::set<uint32_t> bits;
  for (const StyleMenuEntry& entry : StyleMenuEntries()) {
    // bit & (bit - 1) is zero only when at most one bit is set. The set insert fails on a bit
    // already used by an earlier entry.
    EXPECT_EQ(entry.bit & (entry.bit - 1), 0u) << entry.label;
    EXPECT_TRUE(bits.insert(entry.bit).second) << entry.label;
  }
  EXPECT_EQ(StyleMenuEntries().front().label, std::string("&Bold"));
  EXPECT_EQ(bits.count(kStyleFonts), 0u);  // the fonts dialog keeps those bits
}

TEST(StyleWord, FontViewRoundTrip) {
  // The view lives in two bits: kDefaultStyle reads Always, friends-only alone reads Never, and
  // both bits together read FriendsOnly.
  EXPECT_EQ(FontViewOf(kDefaultStyle), FontView::Always);
  EXPECT_EQ(FontViewOf(kStyleFontsFriendsOnly), FontView::Never);
  EXPECT_EQ(FontViewOf(kStyleFonts | kStyleFontsFriendsOnly), FontView::FriendsOnly);
  for (FontView view : {FontView::Never, FontView::FriendsOnly, FontView::Always}) {
    // The starting word already has the friends-only bit set, so each view must also clear bits
    // correctly, and bold and emotes must survive unchanged.
    uint32_t style = WithFontView(kStyleBold | kStyleEmotes | kStyleFontsFriendsOnly, view);
    EXPECT_EQ(FontViewOf(style), view);
    EXPECT_EQ(style & ~uint32_t(kStyleFonts | kStyleFontsFriendsOnly), uint32_t(kStyleBold | kStyleEmotes));
  }
  // Limits are held to the range 6 to 30.
  EXPECT_EQ(ClampFontLimit(2), 6);
  EXPECT_EQ(ClampFontLimit(12), 12);
  EXPECT_EQ(ClampFontLimit(72), 30);
}

TEST(FontTag, FaceAndPointSize) {
  // The size is the second argument divided by 20 and truncated: 240 gives 12 and 199 gives 9.
  EXPECT_EQ(FontTag("Comic Sans MS", 240), "<font face=\"Comic Sans MS\" size=\"12\">");
  EXPECT_EQ(FontTag("Arial", 199), "<font face=\"Arial\" size=\"9\">");
  EXPECT_EQ(FontTag("", 0), "<font face=\"\" size=\"0\">");
}

}  // namespace
